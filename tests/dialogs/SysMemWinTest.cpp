// The memory window's figures from the /proc texts of Linux and their labels.
#include "support_main/TestPaths.h"
#include "dialogs/SysMemWin.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGroupBox>
#include <QLabel>

using namespace planora;

namespace {

// Checks how memory figures are parsed from stored /proc texts and how the window shows them. The
// parser tests compare byte values, while the window test replaces the reader with one whose
// figures fall from call to call, which proves that each show reads again.
QString Fixture(const char* name)
{
    QFile f((planora::test::FixturesDir() + QStringLiteral("/proc/")) + QLatin1String(name));
    // A fixture that cannot be opened gives an empty text, which parses to zeros and so fails the
    // comparisons.
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace

TEST(SysMemWin, FiguresFromProcTexts)
{
    const TMemoryStatus s = ParseMemoryStatus(Fixture("meminfo"), Fixture("status"));
    EXPECT_EQ(s.TotalPhys, 16318412ull * 1024);
    EXPECT_EQ(s.AvailPhys, 9791048ull * 1024);
    // Integer division cuts the percentage off: 6527364 * 100 / 16318412 is just under 40 and
    // gives 39.
    EXPECT_EQ(s.MemoryLoad, int((16318412ull - 9791048ull) * 100 / 16318412ull));
    EXPECT_EQ(s.TotalPageFile, 2097148ull * 1024);
    EXPECT_EQ(s.AvailPageFile, 1982716ull * 1024);
    EXPECT_EQ(s.UsedVirtual, 1363056ull * 1024);

    // The load follows from the total and the available memory: 1000 and 250 give 750 * 100 / 1000
    // = 75. With no readable total the load is 0 rather than a division by zero.
    const struct {
        const char* meminfo;
        std::uint64_t avail;
        int load;
    } odd[] = {
        {"MemTotal: 1000 kB\nMemFree: 250 kB\n", 250 * 1024, 75},           // no MemAvailable: the free memory
        {"MemTotal: 1000 kB\nMemAvailable: 5000 kB\n", 1000 * 1024, 0},     // never more available than there is
        {"MemTotalX: 1000 kB\nMemAvailable: x kB\n", 0, 0},                  // unreadable lines count 0
        {"", 0, 0},
    };
    for (const auto& c : odd) {
        const TMemoryStatus o = ParseMemoryStatus(QString::fromLatin1(c.meminfo), QString());
        EXPECT_EQ(o.AvailPhys, c.avail) << c.meminfo;
        EXPECT_EQ(o.MemoryLoad, c.load) << c.meminfo;
        EXPECT_EQ(o.UsedVirtual, 0u);
    }
}

TEST(SysMemWin, ShowsTheFiguresAnewOnEveryShow)
{
    TSysMemWin win;
    EXPECT_EQ(win.windowTitle(), QStringLiteral("Verfügbarer Speicher"));
    int reads = 0;
    win.ReadStatus = [&reads] {
        TMemoryStatus s = ParseMemoryStatus(Fixture("meminfo"), Fixture("status"));
        // The first read takes off nothing and the second 1 MiB, so 9791048 kB becomes 9790024 kB.
        s.AvailPhys -= std::uint64_t(reads++) * 1024 * 1024;
        return s;
    };
    win.show();
    EXPECT_EQ(win.LblMemoryLoad->text(), QStringLiteral("39 %"));
    EXPECT_EQ(win.LblTotalPhys->text(), QStringLiteral("16318412 kB"));
    EXPECT_EQ(win.LblAvailPhys->text(), QStringLiteral("9791048 kB"));
    EXPECT_EQ(win.LblTotalPageFile->text(), QStringLiteral("2097148 kB"));
    EXPECT_EQ(win.LblAvailPageFile->text(), QStringLiteral("1982716 kB"));
    EXPECT_EQ(win.LblUsedVirtual->text(), QStringLiteral("1363056 kB"));
    EXPECT_TRUE(win.GroupBox2->title().startsWith(QStringLiteral(" TARVIK Planora - ")));
    // Hidden first, because show() on a visible window does nothing and would not read again.
    win.hide();
    win.show();
    EXPECT_EQ(win.LblAvailPhys->text(), QStringLiteral("9790024 kB"));
    // The real system gives figures too.
    EXPECT_GT(ReadMemoryStatus().TotalPhys, 0u);
}
