/*
 * Writes and removes the JSON manifest that describes the viewer library. RegisterViewer makes the
 * folder and stores what ViewerManifest gathers; UnregisterViewer reads the entry back and deletes
 * the file only when it leads to the same library. Both join folder and ViewerManifestName(), so
 * they must be given the same folder.
 */
#include "viewer/PlanoraXRegistration.h"

#include "platform/SafeFile.h"
#include "viewer/PlanoraXTypeLib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>
#include <dlfcn.h>

namespace planora {

QString ViewerLibraryPath()
{
    // dladdr finds the loaded object that holds this function's own address; a result of 0 means
    // that none matched.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ViewerLibraryPath), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

QString ViewerLibraryVersion()
{
    const TFileVersion v = ProgramVersion();
    return QStringLiteral("%1.%2.%3.%4").arg(v.Major).arg(v.Minor).arg(v.Release).arg(v.Build);
}

QJsonObject ViewerManifest(const QString& libraryPath, const QString& version)
{
    QJsonObject m;
    m.insert(QStringLiteral("clsid"), QString::fromUtf16(ViewerClassId));
    m.insert(QStringLiteral("path"), libraryPath);
    m.insert(QStringLiteral("version"), version);
    m.insert(QStringLiteral("progid"), QString::fromLatin1(ViewerProgId));
    m.insert(QStringLiteral("propertyPage"), QString::fromUtf16(ViewerPropPageClassId));
    // The type library carries its own number, 3.5 here, independent of the version argument.
    m.insert(QStringLiteral("typeLibrary"), QStringLiteral("%1.%2").arg(PlanoraXTypeLib.majorVersion)
                                                .arg(PlanoraXTypeLib.minorVersion));
    m.insert(QStringLiteral("miscStatus"), QStringLiteral("0x%1").arg(ViewerMiscStatus, 0, 16));
    m.insert(QStringLiteral("threadingModel"), QString::fromLatin1(ViewerThreadingModel));
    return m;
}

QString UserViewerManifestFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/planora/controls");
}

bool RegisterViewer(const QString& folder, const QString& libraryPath, const QString& version)
{
    // An empty path fails before mkpath runs, so no folder is created for it.
    if (libraryPath.isEmpty() || !QDir().mkpath(folder))
        return false;
    return WriteFileSafely(folder + QLatin1Char('/') + ViewerManifestName(),
                           QJsonDocument(ViewerManifest(libraryPath, version)).toJson());
}

bool UnregisterViewer(const QString& folder, const QString& libraryPath)
{
    const QString name = folder + QLatin1Char('/') + ViewerManifestName();
    // Canonical paths resolve symbolic links, so a link and its target count as the same library.
    const TViewerRegistration reg = ReadViewerRegistration({folder});
    if (reg.path.isEmpty() || QFileInfo(reg.path).canonicalFilePath() != QFileInfo(libraryPath).canonicalFilePath())
        return true; // none, or another library's: left alone
    return QFile::remove(name);
}

} // namespace planora
