#pragma once
// The diagnostic log that support staff switch on with a marker file "debug.debug" beside the
// program or a "/debug" or "-debug" argument (any case). While it is off nothing is touched and
// every call returns at once. While it is on, each line is appended to "debug.txt" in a per-user
// folder and reaches the disk at once (the file is opened and closed for every line). The file
// is created afresh and exclusively at start, readable by its owner only, and never written
// through a symbolic link. A format is always a literal of the code: user text is an argument.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstddef>
#include <initializer_list>
#include <type_traits>

namespace planora {

inline constexpr char16_t LogFileName[] = u"debug.txt";

// The first candidate that is an existing folder in which a file can be created; empty if none.
[[nodiscard]] QString ChooseDebugDir(const QStringList& candidates);

// Where the program runs from; resets the log to off. Deciding whether the log is wanted, and
// its header, belong to the start-up (support/DebugLogSetup.h).
void ResetDebugLog(const QString& moduleFile, const QString& runDir);
// Starts a new, empty log file in the folder and switches the log on; false if that fails.
bool StartDebugLogFile(const QString& dir);
// Writes the closing rule and switches the log off.
void CloseDebugLog();

[[nodiscard]] bool DebugLogOn();
[[nodiscard]] QString DebugDir();
[[nodiscard]] QString DebugLogFile();   // empty while the log is off
[[nodiscard]] QString ModuleName();
[[nodiscard]] QString ModuleDir();
[[nodiscard]] QString RunDir();

// One line: the time, three blanks, the text. A text starting with "!", "-" or "=" is written
// without that character and without time; "-" and "=" alone give a rule of 79 such characters.
void WriteLogLine(const QString& text);

// Writes the formatted line; a format that does not fit its arguments gives a marked line.
void WriteFormattedLogLine(const QString& fmt, std::initializer_list<QVariant> args);

// Numbers stay numbers (integers as int or 64 bits, floats as double), texts become QString.
template <class T>
[[nodiscard]] QVariant ToLogArg(const T& value)
{
    if constexpr (std::is_same_v<T, bool>)
        return QVariant(int(value));
    else if constexpr (std::is_floating_point_v<T>)
        return QVariant(double(value));
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) <= sizeof(int))
        return QVariant(int(value));
    else if constexpr (std::is_integral_v<T>)
        return QVariant(qint64(value));
    else
        return QVariant(QString(value));
}

// DebugLog("Stream write error during DPI patch.") writes the text as it is;
// DebugLog("%d objects read from %s", n, fileName) formats the literal with the arguments
// (Format semantics). The format is a literal, so user text can only be an argument.
template <std::size_t N, class... Args>
void DebugLog(const char (&format)[N], const Args&... args)
{
    static_assert(((std::is_arithmetic_v<Args> || std::is_convertible_v<Args, QString>) && ...),
                  "DebugLog takes numbers and texts");
    if (!DebugLogOn())
        return;
    const QString fmt = QString::fromUtf8(format, N - 1);
    if constexpr (sizeof...(Args) == 0)
        WriteLogLine(fmt);
    else
        WriteFormattedLogLine(fmt, {ToLogArg(args)...});
}

} // namespace planora
