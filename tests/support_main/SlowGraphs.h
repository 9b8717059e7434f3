#pragma once
// Drawings of graphs with long terms (a wave plus the mean of many x less x): each evaluation is
// many units of the work budget, of cheap nodes, and the wave is sampled the finer the finer the
// view, so that a dozen graphs fill a known share of an update's budget, and an output at a finer
// resolution than the screen's more than all of it.
#include "math/TermWeights.h"

#include <QByteArray>
#include <QString>

namespace planora::test {

// The length of a sum of x whose additions cost about so many units of work, whatever the weight
// of an addition, so that the drawings below fill the same share of an update's budget.
[[nodiscard]] constexpr int SumLengthOfUnits(int units) noexcept
{
    return units / UnitsOf(TermCost::Arithmetic);
}

// A sum of n times x, bracketed as a balanced tree: its height stays far below the bound.
inline QString SumOfX(int n)
{
    if (n <= 1)
        return QStringLiteral("x");
    return QLatin1Char('(') + SumOfX(n / 2) + QLatin1Char('+') + SumOfX(n - n / 2) + QLatin1Char(')');
}

// A drawing of a 400 x 300 window over [-5, 5] x [-5, 5]: the elements before (given numbers 1 to
// 9), then graphs g1, g2, ... (numbered from 10), each sin(20 x) in a term of about 2 * length
// nodes, raised by its number times 0.1 and by the term raise ("" for none, else such as "+Z1"),
// then the elements after.
inline QByteArray SlowGraphsDrawing(int graphs, int length, const QString& raise, const QByteArray& before = {},
                                    const QByteArray& after = {})
{
    QByteArray objects = before;
    const QString mean = QStringLiteral("sin(20*x)+%1/%2-x").arg(SumOfX(length)).arg(length);
    for (int i = 1; i <= graphs; ++i)
        objects += QStringLiteral("<Graph id=\"%1\" name=\"g%2\" trace_status=\"3\" term=\"%3+%4%5\"><appearance/></Graph>")
                       .arg(9 + i)
                       .arg(i)
                       .arg(mean)
                       .arg(0.1 * i - 4)
                       .arg(raise)
                       .toUtf8();
    objects += after;
    return "<?xml version=\"1.0\"?>\n<qv:drawing xmlns:qv=\"https://planora.example.org/xml/qv12\"><header>"
           "<created prog_name=\"TARVIK Planora\" prog_version=\"3.8.0.0\" date=\"2026-01-02T03:04:05\"/>"
           "<edited prog_name=\"TARVIK Planora\" prog_version=\"3.8.0.0\" date=\"2026-01-02T03:04:05\"/></header>"
           "<windowdata><log_window xmin=\"-5\" xmax=\"5\" ymin=\"-5\" ymax=\"5\"/><scr_window width=\"400\" "
           "height=\"300\"/></windowdata><objlist>" +
           objects + "</objlist></qv:drawing>";
}

// The elements of a number Z1 from 0 to 3 (at 0, in steps of 0.5) and a point A at (1, 1).
inline QByteArray NumberAndPoint()
{
    return "<Number id=\"1\" name=\"Z1\" show_name=\"true\"><appearance/>"
           "<position x=\"-4.5\" y=\"4.5\" width=\"200\" height=\"33\"/>"
           "<value min=\"0\" actual=\"0\" max=\"3\" quant=\"0.001\" ani_step=\"0.5\"/></Number>"
           "<Point id=\"2\" name=\"A\"><position x=\"1\" y=\"1\"/></Point>";
}

} // namespace planora::test
