#pragma once
// Helpers around files, folders and menus: file URLs, relative links, file-dialog filters, the
// per-user folders (XDG, through QStandardPaths), network files, write tests, and the menu-item
// model through which the engine fills context menus without knowing the widgets. Paths from
// Windows files ("c:\a\b.geo", "..\x.geo") are accepted: their "\" become "/". None of these
// throws: a missing folder gives an empty path, a failed copy the path given, a failed test false.
#include "platform/PopupMenu.h"

#include <QString>
#include <functional>

namespace planora {

// "\" separators of Windows paths become "/".
[[nodiscard]] QString ToNativePath(const QString& path);

// A percent-encoded file URL ("file:///tmp/a%20b.geo"); a leading "file:" with its slashes is
// taken off first; a Windows drive path keeps its drive ("file:///c:/docs/a.geo"); a relative
// path is taken from the current folder.
[[nodiscard]] QString PathToFileURL(const QString& path);

// Joins a folder and a relative path, resolving leading "../" and "./"; empty when "../" climbs
// above the first folder of baseDir.
[[nodiscard]] QString ExpandRelativePath(const QString& baseDir, const QString& relPath);

// The extension of a file name with its dot, in upper case (".PNG"); empty for a name without one.
[[nodiscard]] QString UpperFileExt(const QString& fileName);

// The extension of entry index (from 1) of a "description|pattern|..." filter: the pattern behind
// the index-th "|*" up to the first "|" or ";" (".geo"); defaultExt when there is no such entry.
[[nodiscard]] QString GetFilterExt(const QString& filter, int index, const QString& defaultExt);

// The "temp" sub-folder of the user's documents folder, created when missing; empty when the
// system gives no documents folder or it cannot be created.
[[nodiscard]] QString GetDocumentsTempFolder();
// A sub-folder of the user's configuration folder ($XDG_CONFIG_HOME), created when missing; empty
// when it cannot be made or subFolder would leave the configuration folder.
[[nodiscard]] QString GetAppDataFolder(const QString& subFolder);

// True for a UNC path ("\\server\share") and for a path on a network file system.
[[nodiscard]] bool IsNetworkPath(const QString& path);
// For an existing file on a network path, a copy in the user's own cache folder (same name,
// replacing an older copy); otherwise, or when copying fails, path itself.
[[nodiscard]] QString LocalCopyOfNetworkFile(const QString& path);
// Copies file into folder under its own name, replacing what stands there (a link is replaced,
// never followed); the copy's path, or empty on failure.
[[nodiscard]] QString CopyFileIntoFolder(const QString& file, const QString& folder);
// Nothing stands in the way of saving at path (WriteBarOf): neither the file there nor its folder.
[[nodiscard]] bool CanWriteFile(const QString& path);

// Appends an entry with caption, tag, check mark and click handler; returns it.
TPopupMenuItem& AddPopupMenuItem(TPopupMenu& menu, const QString& caption, int tag, bool checked,
                                 std::function<void(int tag)> onClick);

} // namespace planora
