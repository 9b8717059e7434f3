/*
 * Builds the candidate folders from the program's directory and probes them in order, so a file
 * beside the program hides one of the same name in the share folder.
 */
#include "platform/ProgramFolders.h"

#include <QDir>
#include <QFileInfo>

namespace planora {

QStringList ShippedFileFolders(const QString& programDir)
{
    const QDir program(programDir);
    // "/usr/bin" gives "/usr/bin" and "/usr/share/planora".
    return {QDir::cleanPath(program.absolutePath()),
            QDir::cleanPath(program.absoluteFilePath(QStringLiteral("../share/planora")))};
}

QString FindShippedFile(const QString& programDir, const QString& name)
{
    const QStringList folders = ShippedFileFolders(programDir);
    for (const QString& folder : folders) {
        const QString candidate = QDir(folder).filePath(name);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return QDir(folders.constFirst()).filePath(name);
}

} // namespace planora
