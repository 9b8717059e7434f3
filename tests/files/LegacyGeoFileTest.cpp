// Drawings of the two old binary generations, built here byte by byte: the layout around the
// drawing, the result codes, the links and the refusal of damaged files.
#include "files/LegacyGeoFile.h"
#include "files/LegacyDrawingBuilder.h"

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

using namespace legacytest;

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

TEST_F(LegacyDrawingTest, OldScreenPositionsFollowTheWritersScreenScale)
{
    // A 2.4 drawing from a screen of another scale: the origin's pixel is converted like every
    // other, so P, stored on the origin's row two units right, lies on the x axis and Q, stored
    // two units above the origin, on the y axis, at the distance the writer's scale gives.
    const std::vector<Obj> objs = WithCoordSys({{"TGPoint", 6, {}, 380, 200}, {"TGPoint", 7, {}, 300, 120}});
    for (double writerScale : {Settings().PixPerCmX, 20.0, 64.0}) {
        SCOPED_TRACE(writerScale);
        ASSERT_EQ(Load(Gen2("TARVIK 2.4", objs, {0, {}, writerScale, true})), lgOkay);
        const double f = Settings().LegacyScreenScale;
        auto* O = static_cast<TGPoint*>(D->Items(0));
        auto* P = static_cast<TGPoint*>(Named("O6"));
        auto* Q = static_cast<TGPoint*>(Named("O7"));
        EXPECT_EQ(O->X, 0.0);
        EXPECT_EQ(O->Y, 0.0);
        EXPECT_NEAR(P->Y, 0.0, 1e-9);
        EXPECT_NEAR(Q->X, 0.0, 1e-9);
        EXPECT_NEAR(P->X, 80 * f / D->e1x(), 1e-9);
        EXPECT_NEAR(Q->Y, 80 * f / std::abs(D->e2y()), 1e-9);
    }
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
