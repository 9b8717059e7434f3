#pragma once
// Metafiles through the independent readers (emf2svg-conv, wmf2svg) and their SVG, parsed into a
// flat list of elements.
#include "support_main/HangLimit.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace svgtest {

struct SvgElement {
    QString name;
    QXmlStreamAttributes attrs;
    QString text;
    double Num(const char* a) const { return attrs.value(QLatin1String(a)).toDouble(); }
    // The fill or stroke colour, as an attribute or within the style.
    std::optional<QColor> Colour(const char* what) const
    {
        QString v = attrs.value(QLatin1String(what)).toString();
        if (v.isEmpty()) {
            const QRegularExpression re(QStringLiteral("(?:^|;)\\s*%1\\s*:\\s*([^;]+)").arg(QLatin1String(what)));
            const auto m = re.match(attrs.value(QLatin1String("style")).toString());
            v = m.hasMatch() ? m.captured(1).trimmed() : QString();
        }
        const QColor c = QColor::fromString(v);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    }
    // A text's position: its x and y, or the translation of its transform.
    QPointF TextAt() const
    {
        const auto m = QRegularExpression(QStringLiteral("matrix\\(([^)]*)\\)"))
                           .match(attrs.value(QLatin1String("transform")).toString());
        if (m.hasMatch()) {
            const QStringList p = m.captured(1).split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts);
            if (p.size() == 6)
                return {p[4].toDouble(), p[5].toDouble()};
        }
        return {Num("x"), Num("y")};
    }
};

inline std::vector<SvgElement> ParseSvg(const QByteArray& svg)
{
    std::vector<SvgElement> out;
    QXmlStreamReader r(svg);
    r.setNamespaceProcessing(false);   // wmf2svg uses xlink without declaring it
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            out.push_back({r.name().toString(), r.attributes(), {}});
            if (out.back().name == QLatin1String("text"))
                out.back().text = r.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

// Runs a converter; its standard output and error.
inline QByteArray RunTool(const QString& tool, const QStringList& args)
{
    const QString exe = QStandardPaths::findExecutable(tool);
    EXPECT_FALSE(exe.isEmpty()) << tool.toStdString() << " is missing (./dev setup installs it)";
    QProcess p;
    p.start(exe, args);
    EXPECT_TRUE(p.waitForFinished(planora::test::kHangLimitMs));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput() + p.readAllStandardError();
}

// The SVG of a metafile file as the reader for its kind (by the name's ending: .emf or other) draws it.
inline QByteArray ConvertToSvg(const QString& metafile)
{
    const QString svg = metafile + QStringLiteral(".svg");
    if (metafile.endsWith(QLatin1String(".emf"), Qt::CaseInsensitive))
        RunTool(QStringLiteral("emf2svg-conv"), {QStringLiteral("-i"), metafile, QStringLiteral("-o"), svg});
    else
        RunTool(QStringLiteral("wmf2svg"), {QStringLiteral("--inline"), QStringLiteral("-o"), svg, metafile});
    QFile f(svg);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace svgtest
