/*
 * Turns paths and file names into the forms the program works with, finds or creates per-user
 * folders, and copies network files to local storage. Most path functions first pass their input
 * through ToNativePath, so the later tests look for "/" alone. Folder creation runs through
 * EnsureFolder, whose empty result signals failure to the callers. LocalCopyOfNetworkFile chains
 * the network test, the cache folder and the copy, and falls back to the path it was given.
 */
#include "support/FileHelpers.h"

#include "support/TextHelpers.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>
#include <algorithm>

namespace planora {

namespace {

bool IsDrivePath(const QString& path)
{
    // Checks just the first two characters, so "c:" and "c:/docs" both pass; the limit of 128
    // keeps out letters beyond ASCII.
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128;
}

// Everything up to and including the separator before the last folder of dir; dir ends with "/"
// or not. Empty when there is no such separator.
QString ParentFolder(const QString& dir)
{
    // The search starts before a trailing "/": "/a/b/" has size 5, so it starts at 3, finds the
    // separator at 2 and gives "/a/".
    const int from = dir.endsWith(QLatin1Char('/')) ? int(dir.size()) - 2 : int(dir.size()) - 1;
    // For "/" alone the start is -1, which lastIndexOf would read as the last character and so
    // find the root's own slash again.
    const int sep = from < 0 ? -1 : int(dir.lastIndexOf(QLatin1Char('/'), from));
    return sep < 0 ? QString() : dir.left(sep + 1);
}

QString EnsureFolder(const QString& folder)
{
    // mkpath also succeeds when the folder is already there, so repeated calls are fine.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    return QDir::cleanPath(folder);
}

bool IsNetworkFileSystem(const QByteArray& type)
{
    static const char* const networkTypes[] = {
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph", "9p", "sshfs", "fuse.sshfs",
        "davfs", "fuse.davfs2", "glusterfs", "fuse.glusterfs", "lustre", "gpfs", "coda",
    };
    // Names are compared whole, in lower case; a type missing from the table counts as local.
    const QByteArray t = type.toLower();
    return std::any_of(std::begin(networkTypes), std::end(networkTypes),
                       [&t](const char* n) { return t == n; });
}

QString NetworkCopyFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/planora/network-copies");
}

} // namespace

QString ToNativePath(const QString& path) { return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')); }

QString PathToFileURL(const QString& path)
{
    QString p = ToNativePath(path);
    const int scheme = IndexOfNoCase(p, QStringLiteral("file:"));
    bool hadScheme = false;
    if (scheme >= 0) {
        // 5 is the length of "file:"; the loop then drops however many slashes follow.
        int end = scheme + 5;
        while (end < p.size() && p[end] == u'/')
            ++end;
        p.remove(scheme, end - scheme);
        // What followed the scheme was a URL path: undo its percent-encoding once.
        p = QUrl::fromPercentEncoding(p.toUtf8());
        hadScheme = true;
    }
    QUrl url;
    url.setScheme(QStringLiteral("file"));
    // Both kinds lack their leading slash here, so one is put back: "c:/docs/a.geo" becomes
    // "/c:/docs/a.geo". Other paths are made absolute against the current folder.
    if (hadScheme || IsDrivePath(p))
        url.setPath(QLatin1Char('/') + p, QUrl::DecodedMode);
    else
        url = QUrl::fromLocalFile(QFileInfo(p).absoluteFilePath());
    return url.toString(QUrl::FullyEncoded);
}

QString ExpandRelativePath(const QString& baseDir, const QString& relPath)
{
    QString base = ToNativePath(baseDir);
    QString rel = ToNativePath(relPath);
    // Takes one leading step off rel per round: "/a/b" with "../x.geo" shortens the base to "/a/"
    // and leaves "x.geo", giving "/a/x.geo".
    while (rel.startsWith(QLatin1Char('.'))) {
        if (rel.startsWith(QLatin1String("../"))) {
            rel.remove(0, 3);
            base = ParentFolder(base);
            if (base.isEmpty())
                return {};
        } else if (rel.startsWith(QLatin1String("./"))) {
            rel.remove(0, 2);
        } else {
            // A name that merely begins with a dot, such as ".hidden", is kept; without this exit
            // the loop would not end.
            break;
        }
    }
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base.append(QLatin1Char('/'));
    return base + rel;
}

QString UpperFileExt(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toUpper();
}

QString GetFilterExt(const QString& filter, int index, const QString& defaultExt)
{
    if (index < 1)
        return defaultExt;
    int pos = 0;
    // Each round moves pos behind the next "|*". In "Geo|*.geo|Image|*.png;*.bmp" index 2 leaves
    // ".png;*.bmp", which is then cut at the ";" to ".png".
    for (int k = 0; k < index; ++k) {
        const int p = int(filter.indexOf(QLatin1String("|*"), pos));
        if (p < 0)
            return defaultExt;
        pos = p + 2;
    }
    const QString rest = filter.mid(pos);
    int cut = -1;
    for (int i = 0; i < rest.size() && cut < 0; ++i)
        if (rest[i] == u'|' || rest[i] == u';')
            cut = i;
    return cut < 0 ? rest : rest.left(cut);
}

QString GetDocumentsTempFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QString() : EnsureFolder(docs + QStringLiteral("/temp"));
}

QString GetAppDataFolder(const QString& subFolder)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        return {};
    const QString sub = ToNativePath(subFolder);
    // Compares whole path parts, so a folder named "a..b" is still accepted while "x/../y" is
    // refused.
    if (sub.split(QLatin1Char('/')).contains(QLatin1String("..")))
        return {};
    return EnsureFolder(base + QLatin1Char('/') + sub);
}

bool IsNetworkPath(const QString& path)
{
    const QString p = ToNativePath(path);
    if (p.startsWith(QLatin1String("//")))
        return true;
    if (p.isEmpty())
        return false;
    // The file may not exist yet: its nearest existing folder tells the file system.
    QFileInfo probe(QFileInfo(p).absoluteFilePath());
    // Climbs one folder at a time; the root test ends the loop even when nothing on the way
    // exists.
    while (!probe.exists() && !probe.isRoot())
        probe = QFileInfo(probe.absolutePath());
    const QStorageInfo storage(probe.absoluteFilePath());
    return storage.isValid() && IsNetworkFileSystem(storage.fileSystemType());
}

QString CopyFileIntoFolder(const QString& file, const QString& folder)
{
    if (EnsureFolder(folder).isEmpty())
        return {};
    const QString target = QDir(folder).filePath(QFileInfo(file).fileName());
    // QFile::remove takes away a link itself, not what it points to.
    if (QFileInfo(target).isSymLink() || QFileInfo::exists(target))
        QFile::remove(target);
    // QFile::copy does not overwrite, which is why the target had to be cleared first.
    return QFile::copy(file, target) ? target : QString();
}

QString LocalCopyOfNetworkFile(const QString& path)
{
    const QString p = ToNativePath(path);
    // Folders, missing files and local files come back exactly as passed in, with their original
    // separators.
    if (!QFileInfo(p).isFile() || !IsNetworkPath(p))
        return path;
    const QString copy = CopyFileIntoFolder(p, NetworkCopyFolder());
    return copy.isEmpty() ? path : copy;
}

bool CanWriteFile(const QString& path) { return WriteBarOf(ToNativePath(path)) == WriteBar::None; }

TPopupMenuItem& AddPopupMenuItem(TPopupMenu& menu, const QString& caption, int tag, bool checked,
                                 std::function<void(int tag)> onClick)
{
    TPopupMenuItem& item = menu.Add(caption, tag, std::move(onClick));
    item.checked = checked;
    return item;
}

} // namespace planora
