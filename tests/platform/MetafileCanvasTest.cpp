// The metafile canvas on its own: transparent parts of pictures, the pen kept across clip changes,
// text outside ASCII, and coordinates beyond a format's range, read back by the independent
// readers or from the records themselves.
#include "files/MetafileRecords.h"
#include "platform/Metafile.h"
#include "support_main/SvgReaders.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace planora;
using namespace svgtest;

namespace {

constexpr double kPpcm = 96.0 / 2.54;

class MetafileCanvas : public ::testing::Test {
protected:
    std::vector<SvgElement> ThroughReader(const TMetafileCanvas& canvas, bool enhanced)
    {
        const QString path = dir.filePath(enhanced ? QStringLiteral("c.emf") : QStringLiteral("c.wmf"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(enhanced ? canvas.EnhancedBytes(QStringLiteral("T"), QStringLiteral("D")) : canvas.PlaceableBytes());
        f.close();
        return ParseSvg(ConvertToSvg(path));
    }
    QTemporaryDir dir;
};

// The placeable file's records after the headers: function and parameter words.
std::vector<std::pair<unsigned, std::vector<qint16>>> WmfRecords(const QByteArray& b)
{
    std::vector<std::pair<unsigned, std::vector<qint16>>> out;
    for (qsizetype at = 22 + 18; at + 6 <= b.size();) {
        const auto words = qFromLittleEndian<std::uint32_t>(b.constData() + at);
        const unsigned function = qFromLittleEndian<std::uint16_t>(b.constData() + at + 4);
        std::vector<qint16> params;
        for (qsizetype i = at + 6; i < at + 2 * qsizetype(words) && i + 1 < b.size(); i += 2)
            params.push_back(qFromLittleEndian<qint16>(b.constData() + i));
        out.emplace_back(function, std::move(params));
        if (words < 3)
            break;
        at += 2 * qsizetype(words);
    }
    return out;
}

TEST_F(MetafileCanvas, ATransparentPictureLeavesTheLineUnderItVisible)
{
    TMetafileCanvas c(100, 60, TPoint{0, 0}, kPpcm, kPpcm);
    c.MoveTo(0, 30);
    c.LineTo(100, 30);
    QImage label(40, 20, QImage::Format_ARGB32);
    label.fill(Qt::transparent);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            label.setPixelColor(x, y, Qt::red);
    c.Draw(30, 20, label);
    const std::vector<SvgElement> svg = ThroughReader(c, true);
    bool drawn = false;
    for (const SvgElement& e : svg) {
        if (e.name != QLatin1String("image"))
            continue;
        QString href = e.attrs.value(QLatin1String("xlink:href")).toString();
        href = href.mid(href.indexOf(QLatin1Char(',')) + 1);
        const QImage img = QImage::fromData(QByteArray::fromBase64(href.toLatin1())).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(img.size(), label.size());
        EXPECT_EQ(qAlpha(img.pixel(1, 10)), 0);     // over the line
        EXPECT_EQ(img.pixel(7, 7), qRgba(255, 0, 0, 255));
        EXPECT_EQ(e.Num("x"), 30);
        EXPECT_EQ(e.Num("y"), 20);
        drawn = true;
    }
    EXPECT_TRUE(drawn);
}

TEST_F(MetafileCanvas, PenAndBrushOutliveAClipAndWhatLiesOutsideIsLeftOut)
{
    for (bool enhanced : {true, false}) {
        SCOPED_TRACE(enhanced);
        TMetafileCanvas c(200, 100, TPoint{0, 0}, kPpcm, kPpcm);
        c.SetPen(TPen{clRed, 3, psSolid});
        c.SetBrush(TBrush{clBlue, bsSolid});
        c.MoveTo(10, 10);
        c.LineTo(190, 10);
        c.SetClipRect(TRect{0, 40, 100, 100});
        c.Rectangle(20, 50, 60, 90);
        c.Rectangle(120, 50, 160, 90);   // outside the clip
        c.ResetClip();
        c.MoveTo(10, 95);
        c.LineTo(190, 95);
        int redLines = 0, blueBoxes = 0, reachingRight = 0;
        for (const SvgElement& e : ThroughReader(c, enhanced)) {
            const auto stroke = e.Colour("stroke"), fill = e.Colour("fill");
            if ((e.name == QLatin1String("path") || e.name == QLatin1String("line")) && stroke == QColor(Qt::red))
                ++redLines;
            if ((e.name == QLatin1String("rect") || e.name == QLatin1String("path")) && fill == QColor(Qt::blue)) {
                ++blueBoxes;
                EXPECT_EQ(stroke, QColor(Qt::red));
            }
            if (e.name == QLatin1String("rect") && e.Num("x") > 100)
                ++reachingRight;
        }
        EXPECT_EQ(redLines, 2);
        EXPECT_EQ(blueBoxes, 1);
        EXPECT_EQ(reachingRight, 0);
    }
}

// emf2svg reads the UTF-16 text back; wmf2svg garbles whatever is not ASCII, so the placeable
// file's text is checked in its record against the Windows-1252 code page.
TEST_F(MetafileCanvas, TextOutsideAsciiInBothFormats)
{
    const QString text = QStringLiteral("Maß € ü Ω");
    TMetafileCanvas c(200, 60, TPoint{0, 0}, kPpcm, kPpcm);
    c.SetBrush(TBrush{clWhite, bsClear});
    c.TextOut(10, 10, text);
    EXPECT_EQ(c.PenPos(), (TPoint{10 + c.TextWidth(text), 10}));
    QString read;
    for (const SvgElement& e : ThroughReader(c, true))
        if (e.name == QLatin1String("text"))
            read += e.text;
    EXPECT_EQ(read, text);

    // Windows-1252 as far as it goes, then the Greek letter in the Symbol font's letter.
    const QByteArray expected[] = {QByteArray("Ma\xDF \x80 \xFC "), QByteArray("W")};
    std::size_t found = 0;
    for (const auto& [function, p] : WmfRecords(c.PlaceableBytes()))
        if (function == 0x0A32 && found < 2) {   // ExtTextOut: y, x, count, options, string, advances
            ASSERT_GE(p.size(), 4u);
            EXPECT_EQ(p[0], 10);
            EXPECT_EQ(p[1], found == 0 ? 10 : 10 + c.TextWidth(text.left(8)));
            const QByteArray& want = expected[found];
            ASSERT_EQ(p[2], want.size());
            QByteArray bytes;
            for (std::size_t i = 4; i < p.size(); ++i)
                bytes += QByteArray::fromRawData(reinterpret_cast<const char*>(&p[i]), 2);
            EXPECT_EQ(bytes.left(want.size()), want);
            ++found;
        }
    EXPECT_EQ(found, 2u);
}

// On a device larger than 16 bits reach (what lies outside the device is cut to it first).
TEST_F(MetafileCanvas, CoordinatesBeyondSixteenBitsAreClampedInThePlaceableFile)
{
    const struct {
        TPoint to;
        qint16 x, y;
    } cases[] = {
        {{70000, 10}, 32767, 10},        // wrapped it would be 4464
        {{10, 98304}, 10, 32767},
        {{30000, 32000}, 30000, 32000},
        {{-70000, 10}, 0, 10},           // outside the device: cut at its edge
    };
    for (const auto& k : cases) {
        TMetafileCanvas c(100000, 100000, TPoint{0, 0}, kPpcm, kPpcm);
        c.MoveTo(10, 10);
        c.LineTo(k.to.x, k.to.y);
        const QByteArray bytes = c.PlaceableBytes();
        bool found = false;
        for (const auto& [function, p] : WmfRecords(bytes))
            if (function == 0x0213) {   // LineTo: y, x
                ASSERT_EQ(p.size(), 2u);
                EXPECT_EQ(p[1], k.x);
                EXPECT_EQ(p[0], k.y);
                found = true;
            }
        EXPECT_TRUE(found) << k.to.x << ", " << k.to.y;
    }
}

} // namespace

namespace {

// The fill of a pie left in the brush's colour when its style turns clear: the hollow shapes after
// it select the stock null brush (enhanced) or a null brush of no colour (placeable).
TEST(MetafileCanvasBrush, HollowShapesAfterAFilledOneSelectANullBrushWithoutColour)
{
    TMetafileCanvas c(100, 100, TPoint{0, 0}, kPpcm, kPpcm);
    c.SetBrush(TBrush{TColor(0x00FFFF), bsSolid});
    c.Pie(10, 10, 50, 50, 50, 30, 30, 10);
    c.SetBrushStyle(bsClear);
    c.Ellipse(20, 20, 80, 80);
    c.Rectangle(5, 5, 95, 95);
    c.Polygon({{10, 90}, {50, 60}, {90, 90}});
    for (bool emf : {true, false}) {
        SCOPED_TRACE(emf);
        const QByteArray bytes = emf ? c.EnhancedBytes(QStringLiteral("T"), QStringLiteral("D")) : c.PlaceableBytes();
        int filled = 0, hollow = 0;
        for (const auto& [record, brush] : metatest::WithBrushes(emf ? metatest::EmfRecords(bytes) : metatest::WmfRecords(bytes), emf)) {
            if (!metatest::Fills(record, emf))
                continue;
            if (!brush.Null()) {
                ++filled;
                EXPECT_EQ(brush.colour, 0x00FFFFu);
                continue;
            }
            ++hollow;
            if (emf) {
                EXPECT_TRUE(brush.stock) << "a created null brush, colour " << std::hex << brush.colour;
            } else {
                EXPECT_EQ(brush.colour, 0u);
            }
        }
        EXPECT_EQ(filled, 1);
        EXPECT_EQ(hollow, 3);
    }
}

TEST(MetafileCanvasBezier, FlattenedInThePlaceableFileThroughItsEndsAndMiddle)
{
    TMetafileCanvas c(100, 100, TPoint{0, 0}, kPpcm, kPpcm);
    c.PolyBezier({{10, 50}, {10, 10}, {90, 10}, {90, 50}, {90, 90}, {50, 90}, {50, 60}});
    std::vector<std::vector<qint16>> lines;
    for (const auto& [function, p] : WmfRecords(c.PlaceableBytes()))
        if (function == 0x0325)   // Polyline: count, then x, y pairs
            lines.push_back(p);
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<qint16>& p = lines.front();
    const int n = p[0];
    ASSERT_EQ(p.size(), std::size_t(1 + 2 * n));
    ASSERT_GT(n, 8);
    auto has = [&](int x, int y) {
        for (int i = 0; i < n; ++i)
            if (std::abs(p[1 + 2 * i] - x) <= 1 && std::abs(p[2 + 2 * i] - y) <= 1)
                return true;
        return false;
    };
    EXPECT_EQ(p[1], 10);
    EXPECT_EQ(p[2], 50);
    EXPECT_EQ(p[2 * n - 1], 50);
    EXPECT_EQ(p[2 * n], 60);
    EXPECT_TRUE(has(50, 20));   // the first section's middle
    EXPECT_TRUE(has(90, 50));   // where the sections meet
    // Nothing of the curve strays outside its control points' hull.
    for (int i = 0; i < n; ++i) {
        EXPECT_GE(p[1 + 2 * i], 10);
        EXPECT_LE(p[1 + 2 * i], 90);
        EXPECT_GE(p[2 + 2 * i], 10);
        EXPECT_LE(p[2 + 2 * i], 90);
    }
}

} // namespace
