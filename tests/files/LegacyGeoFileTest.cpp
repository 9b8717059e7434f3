// Drawings of the two old binary generations, built here byte by byte: the layout around the
// drawing, the result codes, the links and the refusal of damaged files.
#include "files/LegacyGeoFile.h"

#include "model/GeoObjListe.h"
#include "model/GeoObjListeXml.h"
#include "files/EngineFileTest.h"
#include "files/FileIO.h"
#include "platform/LegacyStream.h"
#include "platform/Settings.h"
#include "figures/GArea.h"
#include "math/TermTree.h"
#include "model/GTermObj.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GPoint.h"
#include "primitives/GTermPoint.h"
#include "support/GlobVars.h"
#include "support/LegacyRecords.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace planora;

// One object of a test drawing: class, number, parents, screen position (points) or the line's
// two points (axes).
struct Obj {
    const char* cls;
    int num;
    std::vector<int> parents;
    double x = 0, y = 0, x2 = 0, y2 = 0;
    std::vector<int> children = {};
    int shape = 0;
};

bool IsLine(const Obj& o) { return std::strcmp(o.cls, "TGAxis") == 0 || std::strcmp(o.cls, "TGLot") == 0; }
bool IsPolygon(const Obj& o) { return std::strcmp(o.cls, "TGPolygon") == 0; }

// The type ids of the oldest generation for the classes used here.
int TypeId(const char* cls)
{
    static const std::pair<const char*, int> ids[] = {{"TGPoint", 153}, {"TGOrigin", 182}, {"TGAxis", 183},
                                                      {"TGaugePoint", 184}};
    for (const auto& [name, id] : ids)
        if (std::strcmp(name, cls) == 0)
            return id;
    return 169;
}

// The coordinate system at screen (300, 200), 40 pixels per unit, then the given objects.
std::vector<Obj> WithCoordSys(std::vector<Obj> more)
{
    std::vector<Obj> objs = {
        {"TGOrigin", 1, {}, 300, 200},
        {"TGAxis", 2, {1}, 300, 200, 340, 200},
        {"TGAxis", 3, {1}, 300, 200, 300, 160},
        {"TGaugePoint", 4, {2}, 340, 200},
        {"TGaugePoint", 5, {3}, 300, 160},
    };
    objs.insert(objs.end(), more.begin(), more.end());
    return objs;
}

void Header(TLegacyWriter& w, const char* head) { WriteStreamStr(w, QString::fromLatin1(head)); }

void NumberList(TLegacyWriter& w, const std::vector<int>& nums)
{
    w.WriteI16(TagObjectList);
    w.WriteI16(std::int16_t(nums.size()));
    w.WriteI16(0);
    w.WriteI16(0);
    for (int n : nums) {
        w.WriteI16(TagObjectNumber);
        w.WriteI16(std::int16_t(n));
    }
}

void Record1(TLegacyWriter& w, const Obj& o, int typeId)
{
    w.WriteI16(std::int16_t(typeId));
    w.WriteI16(std::int16_t(o.num));
    w.WriteI16(0);
    WriteStreamStr(w, QStringLiteral("O%1").arg(o.num));
    for (int v : {1, 0, 1, 0, 0, 0})   // colour index, pen, width, three shapes
        w.WriteI16(std::int16_t(v));
    w.WriteU16(0x3200);
    for (int i = 0; i < 3; ++i)
        w.WriteI16(std::int16_t(i < int(o.parents.size()) ? o.parents[size_t(i)] : 0));
    NumberList(w, o.children);
    w.WriteDouble(0.0);
    w.WriteDouble(o.x);
    w.WriteDouble(o.y);
    if (IsLine(o)) {
        w.WriteDouble(o.x2);
        w.WriteDouble(o.y2);
        w.WriteDouble(o.x2 - o.x);
        w.WriteDouble(o.y2 - o.y);
    } else {
        NumberList(w, {});
    }
}

// A term stored behind a drawing: its comment (generation 2), stored status, source, no tree.
struct StoredTerm {
    QString comment;
    int status;
    QString source;
};

// A generation-1 file; penList adds the optional pen and brush lists before the drawing.
QByteArray Gen1(const char* head, const std::vector<Obj>& objs, bool penList = false, int badTypeAt = -1,
                const std::vector<StoredTerm>& terms = {})
{
    TLegacyWriter w;
    Header(w, head);
    if (penList) {
        w.WriteI16(147);
        for (int v : {0, 0, 0})   // an empty pen list
            w.WriteI16(std::int16_t(v));
        w.WriteI16(148);
        for (int v : {0, 0, 0})
            w.WriteI16(std::int16_t(v));
    }
    w.WriteI16(149);
    w.WriteI16(100);
    for (int v : {0, 0, 0, 0, 0})
        w.WriteI16(std::int16_t(v));
    w.WriteI16(std::int16_t(objs.size()));
    w.WriteI16(0);
    w.WriteI16(0);
    for (size_t i = 0; i < objs.size(); ++i)
        Record1(w, objs[i], int(i) == badTypeAt ? 169 : TypeId(objs[i].cls));
    w.WriteDouble(40.0);
    for (const StoredTerm& t : terms) {
        // The oldest term form: type code, status byte, a short string of 255 characters, no tree.
        w.WriteI16(140);
        w.WriteU8(std::uint8_t(t.status));
        const QByteArray text = t.source.toLatin1();
        w.WriteU8(std::uint8_t(text.size()));
        w.WriteBytes(text + QByteArray(255 - text.size(), '\0'));
        w.WriteI16(0);
    }
    return w.Data();
}

void Record32(TValueWriter& w, const Obj& o)
{
    w.WriteString(QString::fromLatin1(o.cls));
    w.WriteInteger(o.num);
    w.WriteString(QStringLiteral("O%1").arg(o.num));
    for (int v : {0x0000FF, 0, 1, o.shape, 0x3200})   // colour, pen, width, shape, status
        w.WriteInteger(v);
    for (const std::vector<int>* list : {&o.parents, &o.children}) {
        w.WriteListBegin();
        for (int p : *list)
            w.WriteInteger(p);
        w.WriteListEnd();
    }
    w.WriteFloat(0.0);
    w.WriteFloat(0.0);
    w.WriteInteger(0);
    w.WriteInteger(1);
    if (IsPolygon(o)) {
        w.WriteInteger(bsBDiagonal);   // brush
        w.WriteListBegin();            // the stored screen points
        w.WriteListEnd();
        return;
    }
    w.WriteFloat(o.x);
    w.WriteFloat(o.y);
    if (IsLine(o)) {
        w.WriteFloat(o.x2);
        w.WriteFloat(o.y2);
        if (std::strcmp(o.cls, "TGAxis") == 0) {   // a base line's own direction
            w.WriteFloat(o.x2 - o.x);
            w.WriteFloat(o.y2 - o.y);
        }
    } else {
        w.WriteFloat(0.0);   // bound parameter
        w.WriteListBegin();
        w.WriteListEnd();
    }
}

struct Gen2Opts {
    int owner = 0;
    QString copyright;
    double scale = 40.0;
    bool trailer = true;
    std::vector<StoredTerm> terms = {};
};

QByteArray Gen2(const char* head, const std::vector<Obj>& objs, const Gen2Opts& o = {})
{
    TLegacyWriter bytes;
    Header(bytes, head);
    TValueWriter w(bytes);
    w.WriteInteger(o.owner == 0 ? 0 : std::int64_t(std::uint32_t(o.owner) ^ SignCodeMask));
    if (o.owner != 0)
        w.WriteString(o.copyright);
    w.WriteInteger(100);
    w.WriteInteger(0xFFFFFF);
    w.WriteListBegin();
    for (const Obj& obj : objs)
        Record32(w, obj);
    w.WriteListEnd();
    w.WriteFloat(o.scale);
    for (const StoredTerm& t : o.terms) {
        w.WriteString(t.comment);
        w.WriteInteger(t.status);
        w.WriteString(t.source);
        w.WriteBoolean(false);
    }
    if (o.trailer) {
        w.WriteString(QStringLiteral("mm"));
        w.WriteString(QStringLiteral("rad"));
        w.WriteInteger(1);
        w.WriteString(QStringLiteral("cmd"));
    }
    return bytes.Data();
}

struct LegacyDrawingTest : filetest::EngineFileTest {
    std::unique_ptr<TGeoObjListe> D = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect(0, 0, 600, 400));
    TGeoObjListe* const original = D.get();
    int Load(const QByteArray& data) { return LoadLegacyGeoData(data, D); }
    TGeoObj* Named(const char* name) const { return D->GetGeoObjByName(QString::fromLatin1(name)); }
};

TEST_F(LegacyDrawingTest, BothGenerationsReadTheirObjectsAndLinks)
{
    // P on the x axis at two units, Q above the origin: a parent of R.
    const std::vector<Obj> objs = WithCoordSys({{"TGPoint", 6, {}, 380, 200}, {"TGPoint", 7, {}, 300, 120},
                                                {"TGPoint", 8, {7}, 300, 120}});
    struct Case {
        const char* what;
        QByteArray data;
    };
    const Case cases[] = {
        {"1.5", Gen1("TARVIK 1.5", objs)},
        {"1.5 with pen and brush lists", Gen1("TARVIK 1.5", objs, true)},
        {"2.4", Gen2("TARVIK 2.4", objs)},
        {"2.5 without trailer", Gen2("TARVIK 2.5", objs, {0, {}, 40.0, false})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Load(c.data), lgOkay);
        ASSERT_EQ(D->Count(), 8);
        EXPECT_TRUE(D->CheckLinks().isEmpty()) << D->CheckLinks().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(D->Items(0)->Children.Contains(D->Items(1)));
        EXPECT_TRUE(Named("O7")->Children.Contains(Named("O8")));
        // A plain point with a parent waits for it; a free one does not.
        EXPECT_TRUE(static_cast<TGPoint*>(Named("O8"))->IsWaiting());
        EXPECT_FALSE(static_cast<TGPoint*>(Named("O6"))->IsWaiting());
        EXPECT_GE(D->NextGeoNum(), 100);
    }
}

TEST_F(LegacyDrawingTest, OldScreenPositionsBecomeWorldPositions)
{
    // Below 2.5 the stored positions are screen pixels: P, stored two units right of the origin's
    // pixel, lies on the x axis; from 2.5 on the positions are kept as stored.
    const std::vector<Obj> objs = WithCoordSys({{"TGPoint", 6, {}, 380, 200}});
    for (const char* head : {"TARVIK 1.5", "TARVIK 2.4"}) {
        SCOPED_TRACE(head);
        // The writer's screen scale equals this screen's, so the stored pixels are this screen's.
        ASSERT_EQ(Load(head[7] == '1' ? Gen1(head, objs) : Gen2(head, objs, {0, {}, Settings().PixPerCmX, true})),
                  lgOkay);
        auto* P = static_cast<TGPoint*>(Named("O6"));
        auto* O = static_cast<TGPoint*>(D->Items(0));
        EXPECT_NEAR(P->Y, O->Y, 1e-9);
        EXPECT_GT(P->X, O->X);
    }
    ASSERT_EQ(Load(Gen2("TARVIK 2.5", objs)), lgOkay);
    EXPECT_DOUBLE_EQ(static_cast<TGPoint*>(Named("O6"))->X, 380.0);
}

TEST_F(LegacyDrawingTest, Generation2TrailerOwnerAndScale)
{
    const std::vector<Obj> objs = WithCoordSys({});
    ASSERT_EQ(Load(Gen2("TARVIK 2.5", objs, {77, QStringLiteral("Zeile 1\r\nZeile 2"), 20.0, true})), lgOkay);
    EXPECT_EQ(D->CRNr, 77);
    EXPECT_EQ(D->CRText, QStringList({QStringLiteral("Zeile 1"), QStringLiteral("Zeile 2")}));
    EXPECT_EQ(D->LengthUnit, QStringLiteral("mm"));
    EXPECT_EQ(D->AngleUnit, QStringLiteral("rad"));
    EXPECT_EQ(D->DragStrategy, 1);
    EXPECT_EQ(D->CmdString, QStringLiteral("cmd"));
    EXPECT_DOUBLE_EQ(Settings().LegacyScreenScale, std::round(Settings().PixPerCmX / 20.0 * 1000.0) / 1000.0);

    ASSERT_EQ(Load(Gen2("TARVIK 2.5", objs, {0, {}, 0.0, false})), lgOkay);
    EXPECT_EQ(D->CRNr, 0);
    EXPECT_TRUE(D->CRText.isEmpty());
    EXPECT_EQ(D->LengthUnit, Settings().DefLengthUnit);
    EXPECT_EQ(D->DragStrategy, DefDragStrategy);
    EXPECT_TRUE(D->CmdString.isEmpty());
    EXPECT_DOUBLE_EQ(Settings().LegacyScreenScale, 1.0);
}

TEST_F(LegacyDrawingTest, OldObjectsTakeTheirPresentForms)
{
    // P near the origin; an old perpendicular to the x axis through P, P mirrored in the x axis
    // (stored at a wrong place), and a filled triangle P, Q, R with the stored terms of an old
    // version.
    const std::vector<Obj> objs = WithCoordSys({{"TGPoint", 6, {}, 1, 1},
                                                {"TGLot", 7, {6, 2}, 1, 1, 1, 2},
                                                {"TGMirrorPt", 8, {6, 2}, 5, 5},
                                                {"TGPoint", 9, {}, 3, 1},
                                                {"TGPoint", 10, {}, 2, 3},
                                                {"TGPolygon", 11, {6, 9, 10}, 0, 0, 0, 0, {}, 3}});
    const std::vector<StoredTerm> terms = {{QStringLiteral("Summe"), tbOkay, QStringLiteral("2+3")},
                                           {QStringLiteral("kaputt"), tbCompError, QStringLiteral("2+")}};
    for (const char* head : {"TARVIK 2.5", "TARVIK 2.3"}) {
        SCOPED_TRACE(head);
        const bool old = head[9] == '3';
        ASSERT_EQ(Load(Gen2(head, objs, {0, {}, Settings().PixPerCmX, !old, old ? terms : std::vector<StoredTerm>{}})),
                  lgOkay);
        EXPECT_TRUE(D->CheckLinks().isEmpty()) << D->CheckLinks().join(QLatin1Char('\n')).toStdString();
        D->UpdateAllObjects();   // as the window does after reading
        const TGeoObj* P = Named("O6");
        const TGeoObj* xAxis = D->Items(1);
        // The perpendicular keeps number and name and passes through P across the axis.
        TGeoObj* perp = Named("O7");
        ASSERT_NE(perp, nullptr);
        EXPECT_TRUE(perp->IsExactly<TGSenkr>()) << perp->ClassName().toStdString();
        EXPECT_EQ(perp->GeoNum(), 7);
        EXPECT_EQ(D->GetObj(7), perp);
        const auto* line = static_cast<const TGLine*>(perp);
        EXPECT_NEAR(line->X1, P->X, 1e-9);
        EXPECT_NEAR(line->X2, P->X, 1e-9);
        EXPECT_GT(std::fabs(line->Y2 - line->Y1), 1e-6);
        // The mirrored point is a point mapped by a reflection in the axis.
        TGeoObj* image = Named("O8");
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->IsA<TGMappedPoint>()) << image->ClassName().toStdString();
        EXPECT_NEAR(image->X, P->X, 1e-9);
        const double axisY = static_cast<const TGLine*>(xAxis)->Y1;
        EXPECT_NEAR(image->Y, 2 * axisY - P->Y, 1e-9);
        ASSERT_GT(image->Parent.Count(), 1);
        EXPECT_EQ(image->Parent[1]->Parent[0], xAxis);
        // Before 2.5 a polygon's shape value meant its fill: now an area right behind it.
        TGeoObj* polygon = Named("O11");
        ASSERT_NE(polygon, nullptr);
        const int at = D->IndexOf(polygon);
        TGeoObj* behind = at + 1 < D->Count() ? D->Items(at + 1) : nullptr;
        const bool filled = behind && behind->IsA<TGArea>() && behind->Parent.Count() > 0 && behind->Parent[0] == polygon;
        EXPECT_EQ(filled, old);
        if (filled) {
            EXPECT_EQ(behind->MyShape(), 3);
            EXPECT_EQ(behind->MyBrushStyle(), bsBDiagonal);
            EXPECT_EQ(behind->MyColour(), TColor(0x0000FF));
        }
        // The stored terms that compiled then show as term objects with their comments.
        std::vector<const TGTermObj*> shown;
        for (int i = 0; i <= D->LastValidObjIndex; ++i)
            if (D->Items(i)->IsA<TGTermObj>())
                shown.push_back(static_cast<const TGTermObj*>(D->Items(i)));
        ASSERT_EQ(shown.size(), old ? 1u : 0u);
        if (old) {
            EXPECT_EQ(shown[0]->Comment(), QStringLiteral("Summe"));
            EXPECT_TRUE(shown[0]->ShowTerm());
            EXPECT_DOUBLE_EQ(shown[0]->Value(), 5.0);
        }
    }
}

TEST_F(LegacyDrawingTest, TermsStoredBehindTheOldestDrawingsBecomeTermObjects)
{
    const std::vector<StoredTerm> terms = {{{}, tbCompError, QStringLiteral("2*")},
                                           {{}, tbOkay, QStringLiteral("cx(O6) + 1")}};
    ASSERT_EQ(Load(Gen1("TARVIK 1.5", WithCoordSys({{"TGPoint", 6, {}, 380, 200}}), false, -1, terms)), lgOkay);
    std::vector<const TGTermObj*> shown;
    for (int i = 0; i <= D->LastValidObjIndex; ++i)
        if (D->Items(i)->IsA<TGTermObj>())
            shown.push_back(static_cast<const TGTermObj*>(D->Items(i)));
    ASSERT_EQ(shown.size(), 1u);
    // The old coordinate function reads as today's; the term follows its point.
    EXPECT_TRUE(shown[0]->ShowTerm());
    EXPECT_NEAR(shown[0]->Value(), Named("O6")->X + 1, 1e-9);
    EXPECT_TRUE(shown[0]->Parent.Contains(Named("O6")));
}

TEST_F(LegacyDrawingTest, DamagedFilesGiveTheirCodeAndKeepTheDrawingUsable)
{
    const std::vector<Obj> good = WithCoordSys({{"TGPoint", 6, {}, 380, 200}});
    const QByteArray g2 = Gen2("TARVIK 2.5", good);
    auto with = [&](std::vector<Obj> objs, auto change) {
        change(objs);
        return objs;
    };
    // A child list that names an object which does not name it back is only a stored copy:
    // the links are rebuilt from the parents.
    const auto lyingChildren = with(good, [](auto& o) { o[5].children = {2, 3}; });
    struct Case {
        const char* what;
        QByteArray data;
        int code;
    };
    const Case cases[] = {
        {"too old a header", Gen1("TARVIK 0.8", good), lgBadFile},
        {"pen tag first", QByteArray(Gen1("TARVIK 1.5", good)).replace(12, 2, QByteArray("\x96\x00", 2)), lgBadFile},
        {"unknown type id", Gen1("TARVIK 1.5", good, false, 5), lgBadFile},
        {"generation 1 truncated", Gen1("TARVIK 1.5", good).left(200), lgBadFile},
        {"generation 1 lying count", QByteArray(Gen1("TARVIK 1.5", good)).replace(26, 2, QByteArray("\xff\x7f", 2)), lgBadFile},
        {"unknown class", Gen2("TARVIK 2.5", with(good, [](auto& o) { o[5].cls = "TGNoSuchThing"; })), lgStreamError},
        {"class of no drawing", Gen2("TARVIK 2.5", with(good, [](auto& o) { o[5].cls = "TGeoObj"; })), lgStreamError},
        {"generation 2 truncated", g2.left(g2.size() - 30), lgStreamError},
        {"no coordinate system", Gen2("TARVIK 2.5", {good[5]}), lgStreamError},
        {"axes swapped with a point", Gen1("TARVIK 1.5", with(good, [](auto& o) { std::swap(o[1], o[5]); })), lgBadFile},
        {"self-parent", Gen2("TARVIK 2.5", with(good, [](auto& o) { o[5].parents = {6}; })), lgStreamError},
        {"parent cycle", Gen2("TARVIK 2.5", WithCoordSys({{"TGPoint", 6, {7}}, {"TGPoint", 7, {6}}})), lgStreamError},
        {"taken number", Gen2("TARVIK 2.5", with(good, [](auto& o) { o[5].num = 4; })), lgStreamError},
        {"lying child list", Gen2("TARVIK 2.5", lyingChildren), lgOkay},
        // A parent number that names no object is dropped: the drawing is read, but repaired.
        {"missing parent, generation 1", Gen1("TARVIK 1.5", with(good, [](auto& o) { o[5].parents = {42}; })),
         lgLinksRepaired},
        {"missing parent, generation 2", Gen2("TARVIK 2.5", with(good, [](auto& o) { o[5].parents = {42, 2}; })),
         lgLinksRepaired},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Load(c.data), c.code);
        ASSERT_NE(D, nullptr);
        EXPECT_TRUE(D->CheckLinks().isEmpty()) << D->CheckLinks().join(QLatin1Char('\n')).toStdString();
        if (c.code == lgLinksRepaired) {
            // Only the link that had an object stays.
            const TGeoObj* P = Named("O6");
            ASSERT_NE(P, nullptr);
            EXPECT_EQ(P->Parent.Count(), P->Parent.Contains(D->Items(1)) ? 1 : 0);
        }
    }
}

TEST_F(LegacyDrawingTest, ReadGeoFileOpensGoodFilesAndFailsOnBadOnes)
{
    QTemporaryDir dir;
    std::unique_ptr<TValTabData> vt;
    EXPECT_EQ(LoadLegacyGeoFile(dir.filePath(QStringLiteral("missing.geo")), D), lgNoFile);
    EXPECT_EQ(D.get(), original);
    struct Case {
        const char* what;
        QByteArray data;
        bool ok;
        bool repaired = false;
    };
    const Case cases[] = {
        {"generation 1", Gen1("TARVIK 1.5", WithCoordSys({{"TGPoint", 6, {}, 380, 200}})), true},
        {"generation 2", Gen2("TARVIK 2.5", WithCoordSys({{"TGPoint", 6, {}, 380, 200}})), true},
        {"unknown class", Gen2("TARVIK 2.5", WithCoordSys({{"TGNoSuchThing", 6, {}}})), false},
        {"missing parent", Gen2("TARVIK 2.5", WithCoordSys({{"TGPoint", 6, {42}, 380, 200}})), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("f.geo"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.data);
        f.close();
        const TGeoReadResult result = ReadGeoFileResult(path, D, vt);
        EXPECT_EQ(result.Code() <= 0, c.ok) << result.Code();
        // A repaired file opens, and the user is told that it was damaged.
        EXPECT_EQ(result.fault == TGeoReadResult::Fault::Repaired, c.repaired);
        EXPECT_EQ(ReadFaultMessage(result, path).contains(QStringLiteral("war beschädigt")), c.repaired);
        ASSERT_NE(D, nullptr);
        if (c.ok) {
            EXPECT_NE(D->GetGeoObjByName(QStringLiteral("O6")), nullptr);
        }
    }
}

} // namespace
