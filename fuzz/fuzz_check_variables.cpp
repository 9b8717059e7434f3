// fuzz-link: planora_support
// fuzz-entry: CheckVariables
// Arbitrary text as a check condition, as the author types it or a file holds it (the first line),
// with the variable kinds chosen so far (the other lines, "@k=type"). The scan must never crash;
// when it accepts the text every line is "@k=type" with k from 1 to 9 increasing and occurring in the
// text, with the kind chosen before or "Punkt"; when it refuses, no line is left.
#include "FuzzEntries.h"
#include "support/ToolWindowRules.h"

#include <QRegularExpression>
#include <cstdlib>

namespace planora::fuzz {

int CheckVariables(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList parts = text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")));
    const QString condition = parts.isEmpty() ? QString() : parts.takeFirst();
    QStringList lines{QStringLiteral("left over")};
    const bool ok = ScanCheckVariables(condition, parts, QStringLiteral("Punkt"), lines);
    if (!ok) {
        if (!lines.isEmpty())
            std::abort();
        return 0;
    }
    int last = 0;
    for (const QString& line : lines) {
        if (line.size() < 4 || line[0] != u'@' || line[2] != u'=')
            std::abort();
        const int k = line[1].unicode() - u'0';
        if (k <= last || k > 9 || !condition.contains(line.left(2)))
            std::abort();
        last = k;
    }
    (void)ResolveCheckLink(parts.value(0), condition);
    return 0;
}

} // namespace planora::fuzz
