// What other programs make of the exported metafiles of a drawing with an arc, an angle named
// alpha and a text box: libwmf's wmf2gd and emf2svg draw the whole picture at its size and in
// place, and the text records read back as the texts shown, one record per run, in both formats.
#include "MetafileRecords.h"
#include "OutputTestDrawing.h"

#include "constructions/GFunktion.h"
#include "files/PictureExport.h"
#include "primitives/GTermPoint.h"

#include "support_main/SvgReaders.h"

#include <QStringDecoder>
#include <gtest/gtest.h>
#include <map>

using namespace planora;
using exporttest::kArea;
using exporttest::kBoxAt;
using exporttest::kBoxText;
using metatest::TextRecord;

namespace {

class MetafileOutput : public exporttest::OutputDrawing {
protected:
    QByteArray Export(const char* name)
    {
        EXPECT_EQ(ExportMetafile(kArea, Path(name), *list), 0);
        return Read(Path(name));
    }
    static const TextRecord* Find(const std::vector<TextRecord>& records, const QString& text)
    {
        for (const TextRecord& r : records)
            if (r.text == text)
                return &r;
        return nullptr;
    }
    static QString All(const std::vector<TextRecord>& records)
    {
        QStringList texts;
        for (const TextRecord& r : records)
            texts << QStringLiteral("[%1 %2/%3 @%4,%5]").arg(r.text, r.face).arg(r.charset).arg(r.x).arg(r.y);
        return texts.join(u' ');
    }
};

// The box of the pixels darker than light grey.
QRect InkBox(const QImage& image, const QRect& within)
{
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(MetafileOutput, Wmf2gdDrawsADrawingWithAnArcAtFullSizeInPlace)
{
    Export("drawing.wmf");
    svgtest::RunTool(QStringLiteral("wmf2gd"), {QStringLiteral("-t"), QStringLiteral("png"), QStringLiteral("-o"),
                                                Path("drawing.png"), Path("drawing.wmf")});
    const QImage drawn = QImage(Path("drawing.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(drawn.isNull());
    // The metafile's device: the area less its last pixels, from its top-left corner on. wmf2gd
    // draws it at 72 dots per inch and fits the drawn content into the picture.
    const QRect device(kArea.Left, kArea.Top, kArea.Right - kArea.Left - 2, kArea.Bottom - kArea.Top - 2);
    EXPECT_NEAR(drawn.width(), device.width() * 72.0 / 96.0, 2);
    EXPECT_NEAR(drawn.height(), device.height() * 72.0 / 96.0, 2);
    const QRect onScreen = InkBox(screen, device);
    const QRect read = InkBox(drawn, drawn.rect());
    ASSERT_FALSE(onScreen.isEmpty());
    ASSERT_FALSE(read.isEmpty());
    // The whole drawing, undistorted, fills the picture (a far point counted in shrinks it).
    const double sx = double(read.width()) / onScreen.width(), sy = double(read.height()) / onScreen.height();
    EXPECT_GT(sx, 0.7) << "read " << read.width() << "x" << read.height() << " of " << drawn.width() << "x"
                       << drawn.height() << ", screen ink " << onScreen.width() << "x" << onScreen.height();
    EXPECT_NEAR(sx / sy, 1.0, 0.1);
    // In place: the arc's top end, right above its centre, and the circle's left point.
    for (const TPoint p : {Screen(-0.3, 1.4), Screen(1.0, 1.5)}) {
        const QPoint at(read.left() + (p.x - onScreen.left()) * sx, read.top() + (p.y - onScreen.top()) * sy);
        int darkest = 255;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                darkest = std::min(darkest, qGray(drawn.pixel(at + QPoint(dx, dy))));
        EXPECT_LT(darkest, 160) << p.x << "," << p.y;
    }
}

TEST_F(MetafileOutput, ArcRecordsKeepTheirRadialPointsOnTheCircle)
{
    for (const char* name : {"arc.wmf", "arc.emf"}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = Export(name);
        const bool wmf = QByteArray(name).endsWith(".wmf");
        int arcs = 0;
        const qsizetype first = wmf ? 22 + 18 : 0;
        for (qsizetype at = first; at + 8 <= bytes.size();) {
            using namespace metatest::detail;
            const qsizetype size = wmf ? qsizetype(U32(bytes, at)) * 2 : qsizetype(U32(bytes, at + 4));
            const unsigned kind = wmf ? U16(bytes, at + 4) : U32(bytes, at);
            if (size < 6 || (wmf && kind == 0))
                break;
            int box[4] = {}, pts[4] = {};
            if (wmf && (kind == 0x0817 || kind == 0x081A)) {   // end y, x, start y, x, bottom, right, top, left
                const qsizetype p = at + 6;
                pts[3] = I16(bytes, p), pts[2] = I16(bytes, p + 2), pts[1] = I16(bytes, p + 4), pts[0] = I16(bytes, p + 6);
                box[3] = I16(bytes, p + 8), box[2] = I16(bytes, p + 10), box[1] = I16(bytes, p + 12), box[0] = I16(bytes, p + 14);
            } else if (!wmf && (kind == 45 || kind == 47)) {   // box, start, end
                for (int i = 0; i < 4; ++i) {
                    box[i] = I32(bytes, at + 8 + 4 * i);
                    pts[i] = I32(bytes, at + 24 + 4 * i);
                }
            } else {
                at += size;
                continue;
            }
            ++arcs;
            const double cx = 0.5 * (box[0] + box[2]), cy = 0.5 * (box[1] + box[3]), r = 0.5 * (box[2] - box[0]);
            for (int i = 0; i < 4; i += 2) {
                const double d = std::hypot(pts[i] - cx, pts[i + 1] - cy);
                EXPECT_GE(d, r - 1.0);
                EXPECT_LE(d, r + 3.0);
            }
            at += size;
        }
        // The arc (the angle's mark, whose circle reaches past the frame's bottom, is written cut
        // to the frame as a polygon).
        EXPECT_GE(arcs, 1);
    }
}

TEST_F(MetafileOutput, TextRecordsReadBackAsShownOneRecordPerRun)
{
    for (const char* name : {"text.wmf", "text.emf"}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = Export(name);
        const bool wmf = QByteArray(name).endsWith(".wmf");
        const std::vector<TextRecord> records = wmf ? metatest::WmfTextRecords(bytes) : metatest::EmfTextRecords(bytes);
        SCOPED_TRACE(All(records).toStdString());
        // A run of one format is one record, its blanks on the letters' baseline.
        const TextRecord* box = Find(records, kBoxText);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->dx.size(), std::size_t(kBoxText.size()));
        int width = 0;
        for (int d : box->dx) {
            EXPECT_GT(d, 0);
            width += d;
        }
        EXPECT_NEAR(width, canvas->TextWidth(kBoxText), canvas->TextWidth(kBoxText) * 0.15);
        for (const TextRecord& r : records)
            EXPECT_FALSE(r.text.trimmed().isEmpty() && std::abs(r.x - box->x) < 200 && r.y != box->y)
                << "a blank apart from its word";
        // What Windows-1252 lacks goes in a record of its own in a font of the fitting character set.
        if (wmf) {
            const TextRecord* polish = Find(records, QStringLiteral("Łódź"));
            ASSERT_NE(polish, nullptr);
            EXPECT_EQ(polish->charset, 238);
        } else {
            EXPECT_NE(Find(records, exporttest::kBoxSecondLine), nullptr);
        }
        EXPECT_NE(Find(records, QStringLiteral("Wq")), nullptr);
        const TextRecord* alpha = Find(records, QStringLiteral("α"));
        ASSERT_NE(alpha, nullptr);
        if (wmf) {
            EXPECT_EQ(alpha->face, QStringLiteral("Symbol"));
        }
        // In place: the records lie in the metafile's device, relative to the area's corner.
        EXPECT_NEAR(box->x + kArea.Left, kBoxAt.x, 6);
        EXPECT_NEAR(box->y + kArea.Top, kBoxAt.y, 12);
    }
}

TEST_F(MetafileOutput, Emf2svgDrawsTheDrawingInPlace)
{
    Export("drawing.emf");
    // emf2svg gives a filled pie its clip path twice, which no XML reader accepts: the second goes.
    QString text = QString::fromUtf8(svgtest::ConvertToSvg(Path("drawing.emf")));
    text.replace(QRegularExpression(QStringLiteral("(clip-path=\"[^\"]*\")([^>]*?)\\s+clip-path=\"[^\"]*\"")),
                 QStringLiteral("\\1\\2"));
    const auto svg = svgtest::ParseSvg(text.toUtf8());
    const TPoint centre = Screen(2.0, 1.5);
    bool circle = false;
    QPointF box;
    for (const svgtest::SvgElement& e : svg) {
        if (e.name == QLatin1String("ellipse"))
            circle = circle || (std::abs(e.Num("cx") - (centre.x - kArea.Left)) <= 1.5 &&
                                std::abs(e.Num("cy") - (centre.y - kArea.Top)) <= 1.5);
        if (e.name == QLatin1String("text") && e.text == kBoxText)
            box = e.TextAt();
    }
    EXPECT_TRUE(circle);
    EXPECT_NEAR(box.x(), kBoxAt.x - kArea.Left, 2);
    EXPECT_NEAR(box.y(), kBoxAt.y - kArea.Top, 20);   // the reader's baseline
}

// wmf2svg places every character of a record as a text of its own and copies the record's bytes
// (Windows-1252 here) into its SVG as they are; the characters of one baseline make a line.
TEST_F(MetafileOutput, Wmf2svgReadsTheTextsOfTheRecordsOnTheirBaselines)
{
    Export("text.wmf");
    const QByteArray raw = svgtest::ConvertToSvg(Path("text.wmf"));
    QStringDecoder cp1252("windows-1252");
    const auto svg = svgtest::ParseSvg(QString(cp1252(raw)).toUtf8());
    std::map<int, QString> lines;
    bool symbolAlpha = false;
    for (const svgtest::SvgElement& e : svg) {
        if (e.name != QLatin1String("text"))
            continue;
        lines[qRound(e.TextAt().y())] += e.text;
        symbolAlpha |= e.text == QLatin1String("a") &&
                       e.attrs.value(QLatin1String("style")).toString().contains(QLatin1String("Symbol"));
    }
    QStringList read;
    for (const auto& [y, line] : lines)
        read << line;
    EXPECT_TRUE(read.contains(kBoxText)) << read.join(u'|').toStdString();
    EXPECT_TRUE(read.contains(QStringLiteral("Wq"))) << read.join(u'|').toStdString();
    EXPECT_TRUE(symbolAlpha);
}

// Each hollow shape of the drawing (the circle after the angle's filled mark, the points' rings)
// is drawn with the stock null brush in the enhanced file, which every reader leaves unfilled, and
// with a null brush carrying no colour in the placeable one, which has no stock objects.
TEST_F(MetafileOutput, HollowShapesSelectANullBrushWithoutColour)
{
    const TPoint centre = Screen(2.0, 1.5);
    const int radius = Screen(3.0, 1.5).x - centre.x;
    for (const char* name : {"brush.emf", "brush.wmf"}) {
        SCOPED_TRACE(name);
        const bool emf = QByteArray(name).endsWith(".emf");
        const QByteArray bytes = Export(name);
        int circles = 0, hollow = 0;
        for (const auto& [record, brush] : metatest::WithBrushes(emf ? metatest::EmfRecords(bytes) : metatest::WmfRecords(bytes), emf)) {
            if (!metatest::Fills(record, emf))
                continue;
            const auto pts = metatest::DrawnPoints(record, emf);
            const bool circle = (record.kind == (emf ? 42u : 0x0418u)) && pts.size() == 2 &&
                                std::abs((pts[0].first + pts[1].first) / 2 + kArea.Left - centre.x) <= 1 &&
                                std::abs(std::abs(pts[1].first - pts[0].first) - 2 * radius) <= 2;
            circles += circle;
            if (circle) {
                EXPECT_TRUE(brush.Null()) << "the circle is filled: style " << brush.style << " colour " << std::hex << brush.colour;
            }
            if (!brush.Null())
                continue;
            ++hollow;
            if (emf) {
                EXPECT_TRUE(brush.stock) << "a created null brush, colour " << std::hex << brush.colour;
            } else {
                EXPECT_EQ(brush.colour, 0u) << "a null brush carrying a colour";
            }
        }
        EXPECT_EQ(circles, 1);
        EXPECT_GE(hollow, 1);
    }
}

// A function graph and a filled triangle reaching past the exported area on both sides, and a
// circle across its right edge.
class MetafileFrame : public MetafileOutput {
protected:
    void SetUp() override
    {
        MetafileOutput::SetUp();
        RegisterTermPrimitiveClasses();
        Add<TGFunktion>(QStringLiteral("2*sin(x)"))->WriteShowsAlways(true);
        TGeoObj* first = Pt(-5.2, 0.4);
        std::vector<TGeoObj*> corners{first, Pt(-4.0, 0.4), Pt(-4.6, -0.6), first};
        auto T = std::make_unique<TGPolygon>();
        T->Init(list.get(), &corners, true);
        TGPolygon* triangle = static_cast<TGPolygon*>(list->InsertObject(std::move(T)));
        Add<TGArea>(triangle, true, true)->WriteMyColour(0xC00000);
        Add<TGCircle>(Pt(4.8, 0.0), Pt(4.8, 0.6), true);
        list->UpdateAllObjects();
        list->Repaint();
    }
};

// No coordinate of any record the drawing writes lies outside the picture's frame.
TEST_F(MetafileFrame, EveryRecordLiesWithinTheFrame)
{
    const int w = kArea.Right - kArea.Left - 2, h = kArea.Bottom - kArea.Top - 2;
    for (const char* name : {"frame.emf", "frame.wmf"}) {
        SCOPED_TRACE(name);
        const bool emf = QByteArray(name).endsWith(".emf");
        const QByteArray bytes = Export(name);
        int curves = 0;
        for (const metatest::Record& r : emf ? metatest::EmfRecords(bytes) : metatest::WmfRecords(bytes)) {
            const auto pts = metatest::DrawnPoints(r, emf);
            curves += r.kind == (emf ? 4u : 0x0325u) || r.kind == 2u;
            for (const auto& [x, y] : pts) {
                EXPECT_TRUE(x >= 0 && x <= w && y >= 0 && y <= h)
                    << "record " << std::hex << r.kind << std::dec << " at " << x << "," << y << " in " << w << "x" << h;
            }
        }
        EXPECT_GE(curves, 1);
    }
}

// wmf2gd fits the drawn content into its picture. The graph spans the frame's width, so with
// nothing outside the frame its picture is the PNG export of the same area at wmf2gd's 72 dots per
// inch across, and everything lies where the PNG export has it. (Up and down the content ends
// short of the frame and wmf2gd stretches it to the picture's height: the mapping is taken per
// axis from the ink of both pictures.)
TEST_F(MetafileFrame, Wmf2gdDrawsWhatThePictureExportShows)
{
    Export("frame.wmf");
    svgtest::RunTool(QStringLiteral("wmf2gd"), {QStringLiteral("-t"), QStringLiteral("png"), QStringLiteral("-o"),
                                                Path("frame.png"), Path("frame.wmf")});
    const QImage drawn = QImage(Path("frame.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(drawn.isNull());
    ASSERT_EQ(ExportBitmap(kArea, Path("export.png"), *list, 0), ExportOk);
    const QImage png = QImage(Path("export.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(png.isNull());
    const double s = 72.0 / 96.0;
    EXPECT_NEAR(drawn.width(), (png.width() - 1) * s, 2);
    EXPECT_NEAR(drawn.height(), (png.height() - 1) * s, 2);
    const QRect exported = InkBox(png, png.rect()), read = InkBox(drawn, drawn.rect());
    ASSERT_FALSE(exported.isEmpty());
    ASSERT_FALSE(read.isEmpty());
    // Across: the same ink at the same place (a curve reaching outside squeezes it).
    EXPECT_NEAR(read.left(), exported.left() * s, 3);
    EXPECT_NEAR(read.right(), exported.right() * s, 3);
    const double sy = double(read.height()) / exported.height();
    // The graph where the picture export has it, across the whole width.
    int missed = 0, columns = 0;
    for (int x = 8; x < png.width() - 8; x += 16) {
        int wx = 0, wy = 0;
        double gx = 0, gy = 0;
        list->GetLogCoords(x + kArea.Left, 0, gx, gy);
        list->GetWinCoords(gx, 2 * std::sin(gx), wx, wy);
        const QPoint at(qRound(x * s), qRound(read.top() + (wy - kArea.Top - exported.top()) * sy));
        if (at.y() < 3 || at.y() >= drawn.height() - 3)
            continue;
        ++columns;
        int darkest = 255;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                darkest = std::min(darkest, qGray(drawn.pixel(at + QPoint(dx, dy))));
        missed += darkest >= 160;
    }
    EXPECT_GT(columns, 10);
    EXPECT_EQ(missed, 0);
}

} // namespace
