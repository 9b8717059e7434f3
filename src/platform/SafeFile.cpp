// Replacing a file in one piece.
#include "platform/SafeFile.h"

#include <QSaveFile>
#include <new>
#include <unistd.h>

namespace planora {

namespace {

// Writes unbuffered, so that a full disk shows at the write itself and not first in the flush
// inside commit(), whose failure this Qt version does not stop the rename for.
bool WriteAll(QSaveFile& f, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const qint64 n = f.write(data, left);
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    // Some file systems report a full disk only when the data reaches it.
    return f.flush() && f.error() == QFileDevice::NoError && ::fsync(f.handle()) == 0;
}

} // namespace

bool WriteFileSafely(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return false;
    try {
        QSaveFile f(path);   // removes its temporary file unless committed
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        if (!WriteAll(f, bytes)) {
            f.cancelWriting();
            return false;
        }
        return f.commit();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace planora
