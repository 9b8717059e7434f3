/*
 * Keeps the state of the diagnostic log in one shared struct and appends finished lines to the log
 * file. ResetDebugLog clears that state, so it has to come before StartDebugLogFile, which takes a
 * folder such as the one ChooseDebugDir found and switches writing on. Each line goes through
 * WriteLogLine, which returns at once while the log is off, and on to AppendBytes. A line that
 * cannot be written is dropped without an error to the caller.
 */
#include "platform/DebugLog.h"

#include "platform/Errors.h"
#include "platform/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTime>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace planora {

namespace {

struct LogState {
    bool on = false;
    QString debugDir;
    QString moduleName;
    QString moduleDir;
    QString runDir;
};

LogState& State()
{
    static LogState state;
    return state;
}

QString LogPath() { return State().debugDir + QLatin1Char('/') + QString::fromUtf16(LogFileName); }

// A descriptor for appending to the log: the file itself, never a link, a device or a pipe, and
// only when it belongs to this user.
int OpenForAppend(const QByteArray& path, bool createNew)
{
    // O_NOFOLLOW makes the open fail on a symbolic link, O_NONBLOCK keeps it from hanging on a
    // pipe that nobody reads, and O_APPEND puts each write at the current end of the file.
    const int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const int fd = createNew ? ::open(path.constData(), flags | O_CREAT | O_EXCL, 0600)
                             : ::open(path.constData(), flags);
    if (fd < 0)
        return -1;
    // The open descriptor is examined, not the path, so the result holds for the very file that
    // will be written, even if the name is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void AppendBytes(const QByteArray& bytes)
{
    const QByteArray path = QFile::encodeName(LogPath());
    int fd = OpenForAppend(path, false);
    // The log may have been deleted since it was started; it is then created again.
    if (fd < 0 && errno == ENOENT)
        fd = OpenForAppend(path, true);
    if (fd < 0)
        return;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    // write may take only part of the bytes, so the loop goes on with the rest; an interrupted
    // call is repeated, any other failure gives up the remainder.
    while (left > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        data += written;
        left -= written;
    }
    ::close(fd);
}

// A new, empty log file: an old log (or whatever stands under its name) goes first.
bool StartNewLogFile()
{
    const QByteArray path = QFile::encodeName(LogPath());
    ::unlink(path.constData());
    const int fd = OpenForAppend(path, true);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

QString ChooseDebugDir(const QStringList& candidates)
{
    for (const QString& dir : candidates) {
        if (dir.isEmpty() || !QFileInfo(dir).isDir())
            continue;
        // Really creating a file is the test for write access; the probe is removed when it goes
        // out of scope.
        QTemporaryFile probe(dir + QStringLiteral("/.planora-probe-XXXXXX"));
        if (probe.open())
            return QDir::cleanPath(dir);
    }
    return {};
}

void ResetDebugLog(const QString& moduleFile, const QString& runDir)
{
    LogState& s = State();
    s = LogState{};
    const QFileInfo module(moduleFile);
    s.moduleName = module.fileName();
    s.moduleDir = module.absolutePath();
    s.runDir = runDir;
}

bool StartDebugLogFile(const QString& dir)
{
    LogState& s = State();
    s.on = false;
    // Must be set before StartNewLogFile, which builds its path from it.
    s.debugDir = dir;
    if (dir.isEmpty() || !StartNewLogFile())
        return false;
    s.on = true;
    return true;
}

void CloseDebugLog()
{
    // Must come before the switch-off, or the closing rule would be dropped.
    WriteLogLine(QStringLiteral("="));
    State().on = false;
}

bool DebugLogOn() { return State().on; }
QString DebugDir() { return State().debugDir; }
QString DebugLogFile() { return State().on ? LogPath() : QString(); }
QString ModuleName() { return State().moduleName; }
QString ModuleDir() { return State().moduleDir; }
QString RunDir() { return State().runDir; }

void WriteLogLine(const QString& text)
{
    if (!State().on)
        return;
    QString t = text;
    // Eighty characters here give a rule of 79, because the marker step below cuts off the first
    // one.
    if (t == QLatin1String("-") || t == QLatin1String("="))
        t = QString(80, t[0]);
    QString line;
    if (!t.isEmpty() && QStringView(u"!-=").contains(t[0]))
        line = t.mid(1);
    else
        line = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("   ") + t;
    line.append(QLatin1Char('\n'));
    AppendBytes(line.toUtf8());
}

void WriteFormattedLogLine(const QString& fmt, std::initializer_list<QVariant> args)
{
    try {
        WriteLogLine(Format(fmt, args));
    } catch (const PlanoraError&) {
        // Keep the line: the format text itself, marked, with no argument spliced in.
        WriteLogLine(fmt + QStringLiteral("   [format does not fit its arguments]"));
    }
}

} // namespace planora
