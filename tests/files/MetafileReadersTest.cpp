// The exported metafiles as two independent readers see them: the EMF through emf2svg-conv, the
// WMF through wmf2svg, each turned into SVG and parsed. The readers place the picture in their
// own frame (emf2svg leaves the window origin of the text mapping mode out, wmf2svg fits the
// drawn content into the picture), so the frame is taken from the segment's two end points and
// everything else must agree with it.
#include "ExportTestDrawing.h"
#include "files/PictureExport.h"

#include "support_main/SvgReaders.h"

#include <gtest/gtest.h>

using namespace planora;
using exporttest::kArea;
using namespace svgtest;

namespace {

// Per axis: reader = screen * scale + offset.
struct Frame {
    double sx = 1, ox = 0, sy = 1, oy = 0;
    QPointF ToScreen(QPointF p) const { return {(p.x() - ox) / sx, (p.y() - oy) / sy}; }
};

class MetafileReaders : public exporttest::ExportDrawing {
protected:
    QByteArray Svg(const char* name)
    {
        EXPECT_EQ(ExportMetafile(kArea, Path(name), *list), 0);
        return ConvertToSvg(Path(name));
    }
    // The segment's end points as the reader drew them (a path M ... L ... or a line).
    static std::optional<std::pair<QPointF, QPointF>> SegmentIn(const std::vector<SvgElement>& svg)
    {
        for (const SvgElement& e : svg) {
            if (e.name == QLatin1String("line"))
                return std::pair{QPointF(e.Num("x1"), e.Num("y1")), QPointF(e.Num("x2"), e.Num("y2"))};
            const auto m = QRegularExpression(QStringLiteral("^\\s*M\\s*([-\\d.]+)[ ,]+([-\\d.]+)\\s*L\\s*([-\\d.]+)[ ,]+([-\\d.]+)\\s*$"))
                               .match(e.attrs.value(QLatin1String("d")).toString());
            if (e.name == QLatin1String("path") && m.hasMatch())
                return std::pair{QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                 QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())};
        }
        return std::nullopt;
    }
    void ExpectTheDrawing(const std::vector<SvgElement>& svg)
    {
        const auto seg = SegmentIn(svg);
        ASSERT_TRUE(seg.has_value());
        const TPoint A = Screen(-4.0, 2.0), B = Screen(-1.0, 3.0);
        Frame f;
        f.sx = (seg->second.x() - seg->first.x()) / (B.x - A.x);
        f.ox = seg->first.x() - f.sx * A.x;
        f.sy = (seg->second.y() - seg->first.y()) / (B.y - A.y);
        f.oy = seg->first.y() - f.sy * A.y;
        // A reader may fit the picture, but not distort it much.
        EXPECT_NEAR(f.sx / f.sy, 1.0, 0.15);

        const TPoint centre = Screen(2.0, 1.5);
        bool circle = false, picture = false;
        QRectF green;
        QString text;
        QPointF textAt;
        for (const SvgElement& e : svg) {
            SCOPED_TRACE(e.name.toStdString());
            for (const char* what : {"fill", "stroke"})
                if (const auto c = e.Colour(what)) {
                    EXPECT_FALSE(c->red() > 200 && c->blue() > 200 && c->green() < 80) << "the segment outside";
                }
            if (e.name == QLatin1String("ellipse")) {
                const QPointF c = f.ToScreen({e.Num("cx"), e.Num("cy")});
                circle = circle || (std::abs(c.x() - centre.x) <= 1.5 && std::abs(c.y() - centre.y) <= 1.5 &&
                                    std::abs(e.Num("rx") / f.sx - exporttest::kScreenPpcm) <= 1.5);
            } else if (e.name == QLatin1String("image")) {
                const QPointF at = f.ToScreen({e.Num("x"), e.Num("y")});
                picture = picture || (std::abs(at.x() - this->picture.Left) <= 2 &&
                                      std::abs(at.y() - this->picture.Top) <= 2 &&
                                      std::abs(e.Num("width") / f.sx - (this->picture.Right - this->picture.Left)) <= 2);
            } else if (e.name == QLatin1String("text")) {
                if (text.isEmpty())
                    textAt = f.ToScreen(e.TextAt());
                text += e.text;
            } else if (e.name == QLatin1String("rect")) {
                const auto c = e.Colour("fill");
                const QRectF r(f.ToScreen({e.Num("x"), e.Num("y")}), QSizeF(e.Num("width") / f.sx, e.Num("height") / f.sy));
                if (c && c->green() > 2 * std::max(c->red(), c->blue()))
                    green = green.isNull() ? r : green.united(r);
                // Everything within the exported rectangle.
                EXPECT_GE(r.left(), kArea.Left - 2);
                EXPECT_LE(r.right(), kArea.Right + 2);
            }
        }
        EXPECT_TRUE(circle);
        EXPECT_TRUE(picture);
        // The label, next to its point.
        EXPECT_EQ(text, QStringLiteral("Wq"));
        const TPoint P = Screen(0.5, -2.0);
        EXPECT_LT(QLineF(textAt, QPointF(P.x, P.y)).length(), 30.0);
        // The filled triangle: within its corners' box and filling most of it.
        const TPoint T1 = Screen(-4.0, -1.0), T2 = Screen(-1.5, -1.0), T3 = Screen(-2.5, -3.0);
        const QRectF corners(QPointF(T1.x, T1.y), QPointF(T2.x, T3.y));
        ASSERT_FALSE(green.isNull());
        EXPECT_TRUE(corners.adjusted(-2, -2, 2, 2).contains(green));
        EXPECT_GT(green.width() * green.height(), 0.8 * corners.width() * corners.height());
    }
};

TEST_F(MetafileReaders, EnhancedMetafileThroughEmf2svg)
{
    ExpectTheDrawing(ParseSvg(Svg("drawing.emf")));
    // The header's description as the reader reads it.
    const QString dump = QString::fromUtf8(
        RunTool(QStringLiteral("emf2svg-conv"), {QStringLiteral("-v"), QStringLiteral("-i"), Path("drawing.emf"),
                                             QStringLiteral("-o"), Path("verbose.svg")}));
    EXPECT_TRUE(dump.contains(QRegularExpression(QStringLiteral("Desc\\. A:\\s*TARVIK\\s"))));
    EXPECT_TRUE(dump.contains(QRegularExpression(QStringLiteral("Desc\\. B:\\s*") +
                                                 QRegularExpression::escape(QString::fromUtf16(CurrentFileHeader)))));
}

TEST_F(MetafileReaders, PlaceableMetafileThroughWmf2svg)
{
    ExpectTheDrawing(ParseSvg(Svg("drawing.wmf")));
}

} // namespace
