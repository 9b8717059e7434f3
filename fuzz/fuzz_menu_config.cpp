// fuzz-sources: src/dialogs/MyIniFile.cpp src/dialogs/MyIniFileMenuCfg.cpp
// fuzz-entry: MenuConfigData
// Arbitrary text as the data of a menu configuration: applied through a recording callback, then
// written as "PROFILE" lines and read back, both as it is and as the codes it named. Reading back
// must name the same commands (and stop at the same bad number).
#include "FuzzEntries.h"
#include "dialogs/MyIniFile.h"
#include "platform/IniFile.h"

#include <cstdlib>
#include <vector>

namespace planora::fuzz {

namespace {

struct Applied {
    std::vector<int> commands;
    bool ok = true;
    bool operator==(const Applied&) const = default;
};

Applied Apply(const QString& data)
{
    Applied a;
    a.ok = ApplyMenuCfgData(data, [&](int cmd) { a.commands.push_back(cmd); });
    return a;
}

QString RoundTrip(const QString& data)
{
    IniFile file = IniFile::FromBytes(QByteArray());
    const QString key = QStringLiteral("P41");
    // Data longer than the lines a configuration has is refused whole: nothing to read back.
    if (!WriteMenuCfgLines(file, key, data))
        return data;
    // Through the file's text as well: what another start would read.
    const IniFile reread = IniFile::FromBytes(file.ToBytes());
    return ReadMenuCfgLines(reread, key);
}

} // namespace

int MenuConfigData(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Applied first = Apply(text);
    if (!(Apply(RoundTrip(text)) == first))
        std::abort();
    QString codes;
    for (int cmd : first.commands)
        codes += QString::number(cmd) + QLatin1Char(' ');
    const Applied again = Apply(RoundTrip(codes));
    if (again.commands != first.commands || !again.ok)
        std::abort();
    return 0;
}

} // namespace planora::fuzz
