#pragma once
// Replacing a file in one piece: the bytes go to a temporary file beside the target, every step is
// checked (each write, the flush, the sync and close), and only then does the temporary file take
// the target's name. A failure at any step leaves an existing file as it was. Every writer of the
// program saves through here.
#include <QByteArray>
#include <QString>

namespace planora {

// Writes bytes as the whole new content of path; false (old file unchanged) on any failure,
// running out of memory included.
[[nodiscard]] bool WriteFileSafely(const QString& path, const QByteArray& bytes);

} // namespace planora
