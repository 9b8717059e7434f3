// fuzz-link: planora_support
// fuzz-entry: ValueTableState
// Arbitrary text as the saved state of a value table as a file holds it: the first line the
// "marked" list, the second the bounds "left top right bottom". The restore must never crash,
// read only positive numbers without repeats and below the cap, and place the window inside the
// work area whatever the bounds ask for.
#include "FuzzEntries.h"
#include "support/ToolWindowRules.h"

#include <QRegularExpression>
#include <cstdlib>
#include <set>

namespace planora::fuzz {

int ValueTableState(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")));
    const std::vector<int> numbers = ParseMarkedNumbers(parts.value(0));
    if (numbers.size() > std::size_t(MaxMarkedGraphs))
        std::abort();
    std::set<int> seen;
    for (int n : numbers)
        if (n <= 0 || !seen.insert(n).second)
            std::abort();
    int bounds[4] = {};
    const QStringList values = parts.value(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < 4 && i < values.size(); ++i)
        bounds[i] = values[i].toInt();   // not a number: 0, as the reader's default
    const TRect saved(bounds[0], bounds[1], bounds[2], bounds[3]);
    for (const QRect& work : {QRect(0, 0, 1280, 1000), QRect(-1920, 40, 1920, 1040), QRect(0, 0, 200, 150)}) {
        const QRect placed = FitIntoWorkArea(saved, work, QSize(314, 300));
        if (placed.width() <= 0 || placed.height() <= 0)
            std::abort();
        // A work area smaller than the window's minimum size leaves it at the area's size.
        if (work.width() > 324 && work.height() > 310 && !work.contains(placed))
            std::abort();
    }
    return 0;
}

} // namespace planora::fuzz
