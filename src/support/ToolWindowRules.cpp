/*
 * Turns saved or typed text and numbers into values the tool windows can use: number lists, window
 * bounds, condition variables and link targets. Each function works on its arguments alone and
 * keeps nothing between calls, so they can be called in any order. Unusable input leads to a
 * skipped entry, a clamped size or a false result, not to an exception.
 */
#include "support/ToolWindowRules.h"

#include <algorithm>
#include <climits>
#include <set>

namespace planora {

namespace {

constexpr int WorkAreaMargin = 5;
constexpr int MaxVars = 9;

// The value of key in "key=value" lines, or an empty text.
QString ValueOf(const QStringList& lines, const QString& key)
{
    // The first matching line wins. A missing key and an empty value look the same to the caller,
    // so ScanCheckVariables falls back to newType for both.
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

} // namespace

std::vector<int> ParseMarkedNumbers(const QString& marked)
{
    std::vector<int> numbers;
    std::set<int> seen;
    for (const QString& part : marked.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.toInt(&ok);
        // The set only detects repeats; the vector keeps the order of first appearance. "3 x 3 -1
        // 7" gives 3, 7, and a number too large for int fails toInt and is skipped.
        if (ok && n > 0 && seen.insert(n).second)
            numbers.push_back(n);
        if (numbers.size() >= std::size_t(MaxMarkedGraphs))
            break;
    }
    return numbers;
}

QRect FitIntoWorkArea(const TRect& saved, const QRect& work, QSize minimum)
{
    // Subtracting in 64 bits keeps extreme saved edges from overflowing; a reversed rectangle
    // gives 0.
    const auto span = [](long long from, long long to) { return std::clamp(to - from, 0LL, (long long)INT_MAX); };
    const int maxW = std::max(1, work.width() - 2 * WorkAreaMargin);
    const int maxH = std::max(1, work.height() - 2 * WorkAreaMargin);
    // std::clamp needs low <= high, so the minimum is itself capped: in an area 300 wide with a
    // minimum of 400, maxW and the result are both 290.
    const int w = std::clamp(int(span(saved.Left, saved.Right)), std::min(minimum.width(), maxW), maxW);
    const int h = std::clamp(int(span(saved.Top, saved.Bottom)), std::min(minimum.height(), maxH), maxH);
    long long left = saved.Left, top = saved.Top;
    if (top < work.top())
        top = work.top() + WorkAreaMargin;
    else if (top + h > work.top() + work.height())
        top = work.top() + work.height() - h - WorkAreaMargin;
    // In an area from 0 to 1000, a window at 900 that is 400 wide moves to 1000 - 400 - 5 = 595.
    if (left < work.left())
        left = work.left() + WorkAreaMargin;
    else if (left + w > work.left() + work.width())
        left = work.left() + work.width() - w - WorkAreaMargin;
    return {int(left), int(top), w, h};
}

bool ScanCheckVariables(const QString& text, const QStringList& oldVars, const QString& newType, QStringList& lines)
{
    // Cleared before oldVars is read, so the two must not be the same list.
    lines.clear();
    for (qsizetype i = text.indexOf(QLatin1Char('@')); i >= 0; i = text.indexOf(QLatin1Char('@'), i + 1))
        if (i + 1 >= text.size() || text[i + 1] < QLatin1Char('1') || text[i + 1] > QLatin1Char('9'))
            return false;
    QString rest = text;
    for (int k = 1; k <= MaxVars && rest.contains(QLatin1Char('@')); ++k) {
        const QString key = QStringLiteral("@%1").arg(k);
        if (!rest.contains(key))
            continue;
        QString type = ValueOf(oldVars, key);
        if (type.isEmpty())
            type = newType;
        lines << key + QLatin1Char('=') + type;
        // Removing every occurrence lets the loop stop once no "@" is left. "@3>@1" yields the
        // line for @1, then the one for @3.
        rest.remove(key);
    }
    return true;
}

QString ResolveCheckLink(const QString& drawingFile, const QString& link)
{
    QString name = link;
    while (name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString folder = QString(drawingFile).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    // A drawing name without a folder leaves the link relative.
    return (slash >= 0 ? folder.left(slash + 1) : QString()) + name;
}

} // namespace planora
