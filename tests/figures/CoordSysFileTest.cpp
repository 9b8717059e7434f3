// The coordinate system in the drawing file: grid kind, grid marks, hidden numbers, axis captions
// and the unit points survive a write and a read byte for byte; files without these attributes
// get the defaults.
#include "support_main/TestPaths.h"
#include "files/FileIO.h"
#include "figures/CoordSys.h"
#include "model/GeoObjListe.h"
#include "platform/RecordingCanvas.h"
#include "platform/Settings.h"
#include "primitives/RegisterPrimitives.h"
#include "support/GlobVars.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>
#include <sstream>

namespace coordsysfiletest {
namespace {

using namespace planora;

const QDateTime kNow(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);

class CoordSysFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 40.0;
        Settings().PixPerCmX = Settings().PixPerCmY = 40.0;
        RegisterGeoClasses();
        RegisterPrimitiveClasses();
        RegisterCoordSysClasses();
        RegisterFileTexts();
        canvas = std::make_unique<TRecordingCanvas>(TRect{0, 0, 400, 300});
    }
    std::unique_ptr<TGeoObjListe> NewDrawing(int csType)
    {
        auto d = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
        d->InitCoordSys(200, 150, TRect{0, 0, 400, 300}, csType, true);
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(d.get(), 2.0, 1.0, true);
        d->InsertObject(std::move(P));
        return d;
    }
    static QByteArray Bytes(TGeoObjListe& d)
    {
        QByteArray bytes;
        EXPECT_TRUE(BuildGeoFileBytes(d, nullptr, false, 0, bytes, kNow));
        return bytes;
    }
    std::unique_ptr<TGeoObjListe> Read(const QByteArray& bytes)
    {
        auto read = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
        std::unique_ptr<TValTabData> vt;
        const TGeoReadResult r = ReadGeoData(bytes, read, vt);
        EXPECT_EQ(r.Code(), 0) << r.error.toStdString();
        return read;
    }
    static TGOrigin& Origin(TGeoObjListe& d) { return *static_cast<TGOrigin*>(d.Items(0)); }
    static TGAxis& Axis(TGeoObjListe& d, int i) { return *static_cast<TGAxis*>(d.Items(i)); }
    static TGaugePoint& Unit(TGeoObjListe& d, int i) { return *static_cast<TGaugePoint*>(d.Items(i)); }

    std::unique_ptr<TRecordingCanvas> canvas;
};

TEST_F(CoordSysFileTest, EveryKindOfCoordinateSystemRoundTripsByteForByte)
{
    struct Kind {
        int csType, gridType;
        bool noNumbers;
        const char* xCaption;
        const char* yCaption;
    } kinds[] = {
        {0, 0, false, "x", "y"},    {1, 0, false, "x", "y"},  {2, 1, true, "t", "s(t)"},
        {5, 2, false, "x", "y"},    {-2, 0, true, "", "Zeit"}, {1, 2, true, "a & b", "<y>"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(testing::Message() << k.csType << " " << k.gridType << " " << k.noNumbers);
        auto d = NewDrawing(k.csType);
        Origin(*d).SetGridType(k.gridType);
        Origin(*d).SetAxisNoNumbers(k.noNumbers);
        Axis(*d, 1).caption = QString::fromUtf8(k.xCaption);
        Axis(*d, 2).caption = QString::fromUtf8(k.yCaption);
        const QByteArray first = Bytes(*d);

        auto r = Read(first);
        ASSERT_GE(r->Count(), 6);
        ASSERT_TRUE(r->Items(0)->IsExactly<TGOrigin>());
        ASSERT_TRUE(r->Items(1)->IsExactly<TGAxis>() && r->Items(2)->IsExactly<TGAxis>());
        ASSERT_TRUE(r->Items(3)->IsExactly<TGaugePoint>() && r->Items(4)->IsExactly<TGaugePoint>());
        EXPECT_EQ(Origin(*r).CSType(), k.csType);
        EXPECT_EQ(Origin(*r).GridType(), k.gridType);
        EXPECT_EQ(Origin(*r).AxisNoNumbers(), k.noNumbers);
        EXPECT_EQ(Axis(*r, 1).caption, QString::fromUtf8(k.xCaption));
        EXPECT_EQ(Axis(*r, 2).caption, QString::fromUtf8(k.yCaption));
        EXPECT_TRUE(Axis(*r, 1).IsXAxis());
        EXPECT_FALSE(Axis(*r, 2).IsXAxis());
        // The unit points keep their axes: recomputed, each sits at 1 on its own axis.
        EXPECT_EQ(Unit(*r, 3).Art, 1);
        EXPECT_EQ(Unit(*r, 4).Art, 2);
        Unit(*r, 3).UpdateParams();
        Unit(*r, 4).UpdateParams();
        EXPECT_DOUBLE_EQ(Unit(*r, 3).X, 1.0);
        EXPECT_DOUBLE_EQ(Unit(*r, 3).Y, 0.0);
        EXPECT_DOUBLE_EQ(Unit(*r, 4).X, 0.0);
        EXPECT_DOUBLE_EQ(Unit(*r, 4).Y, 1.0);

        EXPECT_EQ(Bytes(*r), first);
    }
}

TEST_F(CoordSysFileTest, OriginElementCarriesOnlyTheAttributesThatDifferFromTheDefaults)
{
    auto d = NewDrawing(0);
    pugi::xml_document doc;
    const QByteArray plain = Bytes(*d);
    ASSERT_TRUE(doc.load_buffer(plain.constData(), static_cast<size_t>(plain.size())));
    pugi::xml_node o = doc.document_element().child("objlist").first_child();
    EXPECT_STREQ(o.attribute("cosys_type").value(), "0");
    EXPECT_FALSE(o.attribute("show_numbers"));
    EXPECT_FALSE(o.attribute("grid_marks"));

    Origin(*d).SetAxisNoNumbers(true);
    Origin(*d).SetGridType(1);
    const QByteArray marked = Bytes(*d);
    ASSERT_TRUE(doc.load_buffer(marked.constData(), static_cast<size_t>(marked.size())));
    o = doc.document_element().child("objlist").first_child();
    EXPECT_STREQ(o.attribute("show_numbers").value(), "false");
    EXPECT_STREQ(o.attribute("grid_marks").value(), "1");
}

TEST_F(CoordSysFileTest, FileWithoutCoordinateSystemAttributesGetsTheDefaults)
{
    auto d = NewDrawing(2);
    Origin(*d).SetGridType(2);
    const QByteArray full = Bytes(*d);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(full.constData(), static_cast<size_t>(full.size())));
    pugi::xml_node objs = doc.document_element().child("objlist");
    pugi::xml_node o = objs.first_child();
    o.remove_attribute("cosys_type");
    o.remove_attribute("grid_marks");
    o.append_attribute("show_numbers").set_value("FALSE");   // any case hides the numbers
    pugi::xml_node xa = o.next_sibling();
    pugi::xml_node ya = xa.next_sibling();
    xa.remove_attribute("label");
    ya.remove_attribute("label");
    xa.attribute("name").set_value("t_x");   // caption from the name: "x" when it holds an X
    ya.attribute("name").set_value("Zeit");
    std::ostringstream text;
    doc.save(text);
    const std::string s = text.str();

    auto r = Read(QByteArray(s.data(), static_cast<qsizetype>(s.size())));
    ASSERT_GE(r->Count(), 5);
    EXPECT_EQ(Origin(*r).CSType(), 0);
    EXPECT_EQ(Origin(*r).GridType(), 0);
    EXPECT_TRUE(Origin(*r).AxisNoNumbers());
    EXPECT_EQ(Axis(*r, 1).caption, QStringLiteral("x"));
    EXPECT_EQ(Axis(*r, 2).caption, QStringLiteral("y"));
}

// A view 1e-300 wide is held to a scale at which the drawing finds its lines in the window: both
// axes are drawn across it with the grid's lines (the file has no unit points, which the grid
// needs not), and a zoom that far in is refused the same way.
TEST_F(CoordSysFileTest, AViewTooFineToDrawIsHeldToOneThatDrawsAxesAndGrid)
{
    QFile file(planora::test::FixturesDir() + QStringLiteral("/repro/view-1e-300-grid.geo"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    auto d = Read(file.readAll());
    ASSERT_GE(d->Count(), 3);
    d->WriteOutputStatus(TOutputStatus::outScreen);
    d->WriteIsDoubleBuffered(false);   // paint straight into the recording canvas
    // The lines over the whole width and over the whole height: an axis and the grid's rows, an
    // axis and the grid's columns.
    const auto linesDrawn = [&] {
        canvas->Clear();
        d->Repaint();
        std::pair<int, int> lines{0, 0};
        for (const TCanvasCall& c : canvas->CallsOf(TCanvasOp::LineTo)) {
            const int x0 = std::min(c.From.x, c.Args[0]), x1 = std::max(c.From.x, c.Args[0]);
            const int y0 = std::min(c.From.y, c.Args[1]), y1 = std::max(c.From.y, c.Args[1]);
            lines.first += y0 == y1 && x0 <= 0 && x1 >= 399 ? 1 : 0;
            lines.second += x0 == x1 && y0 <= 0 && y1 >= 299 ? 1 : 0;
        }
        return lines;
    };
    EXPECT_LT(d->e1x(), 1e300);
    const std::pair<int, int> lines = linesDrawn();
    EXPECT_GE(lines.first, 3);
    EXPECT_GE(lines.second, 3);
    EXPECT_FALSE(d->RescaleDrawing(1e300 / d->e1x()));
    EXPECT_EQ(linesDrawn(), lines);
}

// A drawing that asks for a start font of two thousand million points gets the largest size the
// options offer.
TEST_F(CoordSysFileTest, AHugeStartFontIsHeldToTheLargestSizeOffered)
{
    QFile file(planora::test::FixturesDir() + QStringLiteral("/repro/startfont-huge.geo"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    auto d = Read(file.readAll());
    EXPECT_EQ(d->StartFont.Size, OptionRanges.FontSize.High);
}

} // namespace
} // namespace coordsysfiletest
