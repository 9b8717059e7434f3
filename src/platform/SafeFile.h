#pragma once
// Replacing a file in one piece: the bytes go to a temporary file beside the target, every step is
// checked (each write, the flush, the sync and close), and only then does the temporary file take
// the target's name. A failure at any step leaves an existing file as it was. Every writer of the
// program saves through here.
//
// Reading a whole file: only a regular file is opened, since a pipe blocks the open and a device
// such as /dev/zero never ends, and no more than a cap is read. Every reader of the program reads
// through here.
#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace planora {

// Why a write failed, where the user can do something about it: the disk (or the user's quota)
// is full, or the folder does not let this user replace the file there (a folder with the sticky
// bit, such as /tmp, lets only the file's owner replace it).
enum class WriteFault { None, Failed, DiskFull, NotReplaceable };

// Writes bytes as the whole new content of path; false (old file unchanged) on any failure,
// running out of memory included.
[[nodiscard]] bool WriteFileSafely(const QString& path, const QByteArray& bytes);
// The same, telling why it failed.
[[nodiscard]] WriteFault WriteFileTellingWhy(const QString& path, const QByteArray& bytes);
// The bytes written to an open device, unbuffered, and flushed and synced where it is a file: why
// that failed. The step of WriteFileSafely that meets a full disk.
[[nodiscard]] WriteFault WriteAllTo(QFileDevice& device, const QByteArray& bytes);

// What stands in the way of WriteFileSafely at path: the file there (not a regular file, or one
// without write permission), its folder, which must take the temporary file and the rename
// (missing, not a folder, or not writable for this process), or a folder with the sticky bit in
// which this user may not replace another user's file. Asked before anything is built.
enum class WriteBar { None, File, Folder, OthersFile };
[[nodiscard]] WriteBar WriteBarOf(const QString& path);

// A file size limit (ulimit -f) ends a process that writes beyond it unless the signal is ignored;
// ignored, the write fails and the writer reports it. Both programs call this when they start.
void IgnoreFileSizeSignal() noexcept;

enum class FileRead {
    Ok,
    Missing,     // no such file, or it may not be opened
    Folder,
    NotAFile,    // a pipe, a device, a socket
    TooLarge,    // more than the cap (also when memory for it ran out)
    Unreadable,  // reading failed part way
};

// The whole content of path (links followed) when it is a regular file of at most cap bytes;
// bytes is empty unless the result is Ok. Never blocks on what the path names.
[[nodiscard]] FileRead ReadRegularFile(const QString& path, qint64 cap, QByteArray& bytes);

} // namespace planora
