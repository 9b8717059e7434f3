// Drawings of the two old binary generations, built here byte by byte: the layout around the
// drawing, the result codes, the links and the refusal of damaged files.
#include "support_main/TestPaths.h"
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
#include "primitives/GCircle.h"
#include "constructions/GImage.h"
#include "figures/CoordSys.h"
#include "primitives/GIntersection.h"
#include "primitives/GTermLine.h"
#include "math/TermNode.h"
#include "support/GlobVars.h"
#include "support/LegacyRecords.h"

#include "support_main/GoldenText.h"

#include <QBuffer>
#include <QFile>
#include <QPointF>
#include <QRegularExpression>
#include <QSet>
#include <QDateTime>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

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
        // A position that is no number would be saved in a form no reader opens again.
        {"infinite position, generation 1",
         Gen1("TARVIK 1.5", with(good, [](auto& o) { o[5].x = std::numeric_limits<double>::infinity(); })), lgBadFile},
        {"no-number position, generation 2",
         Gen2("TARVIK 2.5", with(good, [](auto& o) { o[5].y = std::numeric_limits<double>::quiet_NaN(); })),
         lgStreamError},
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

namespace {

using namespace planora;
using namespace legacytest;

// Points A, B, C, the distance of A and B, the angle B A C with its width, a circle about C
// with the radius term D(distance) and a line through A at the term angle W(width) to AB, in
// the term form that named a measurement by its object only.
std::vector<Obj> MeasurementTermDrawing()
{
    const TKnotenPtr dist(new TKnoten(tkDist, 0.0, nullptr, new TKnoten(tkNumber, 9.0)));
    const TKnotenPtr angle(new TKnoten(tkAngleWidth, 0.0, nullptr, new TKnoten(tkNumber, 11.0)));
    return WithCoordSys({
        With1("TGPoint", 6, {}, PointBody1(340, 200)),
        With1("TGPoint", 7, {}, PointBody1(420, 240)),
        With1("TGPoint", 8, {}, PointBody1(360, 160)),
        With1("TGDistLine", 9, {6, 7}, MeasurementBody1()),
        With1("TGAngle", 10, {7, 6, 8}, AngleBody1()),
        With1("TGAngleWidth", 11, {10}, MeasurementBody1()),
        With1("TGXCircle", 12, {8, 9}, TermCircleBody1(320, 160, 10, QStringLiteral("D(O9)"), dist.get())),
        With1("TGXLine", 13, {7, 6, 11}, TermLineBody1(340, 200, 0, QStringLiteral("W(O11)"), angle.get())),
    });
}

// Circles about M1 and M2 through P, the double point D of both at their other crossing P'
// with its second point S at P, a point Q, the segment S Q and the circle about S through Q.
std::vector<Obj> DoublePointDrawing()
{
    return WithCoordSys({
        With1("TGPoint", 6, {}, PointBody1(260, 200)),
        With1("TGPoint", 7, {}, PointBody1(340, 200)),
        With1("TGPoint", 8, {}, PointBody1(300, 170)),
        With1("TGCircle", 9, {6, 8}, CircleBody1(260, 200, 50)),
        With1("TGCircle", 10, {7, 8}, CircleBody1(340, 200, 50)),
        With1("TGDoublePt", 11, {9, 10}, DoublePtBody1(300, 230, 300, 170)),
        With1("TGSecondPt", 12, {11}, PointBody1(300, 170)),
        With1("TGPoint", 13, {}, PointBody1(400, 100)),
        With1("TGShortLine", 14, {12, 13}, LineBody1(300, 170, 400, 100)),
        With1("TGCircle", 15, {12, 13}, CircleBody1(300, 170, 122)),
    });
}

struct LegacyConversionTest : LegacyDrawingTest {
    std::unique_ptr<TValTabData> vt;
    // The whole read, with the clean-ups after loading, as the window opens a file.
    TGeoReadResult Read(const QByteArray& data)
    {
        TGeoReadResult r = ReadGeoData(data, D, vt);
        if (!r.Succeeded())
            ADD_FAILURE() << r.error.toStdString();
        return r;
    }
    static double Dist(const TGeoObj* a, double x, double y) { return std::hypot(a->X - x, a->Y - y); }
    static bool OnCircle(const TGeoObj* P, const TGeoObj* C)
    {
        const auto* c = static_cast<const TGCircle*>(C);
        return std::abs(Dist(P, c->X1, c->Y1) - c->Radius) < 1e-6;
    }
    int CountOf(const char* cls) const
    {
        int n = 0;
        for (int i = 0; i < D->Count(); ++i)
            n += D->Items(i)->IsExactlyNamed(cls) ? 1 : 0;
        return n;
    }
};

TEST_F(LegacyConversionTest, OldMeasurementTermsMeasureTheirPoints)
{
    // Version 1.3 named a measurement in a term by its object alone: the circle about C has the
    // distance of A and B as radius, the line through A stands at the right angle B A C to AB.
    const std::vector<Obj> objs = MeasurementTermDrawing();
    ASSERT_TRUE(Read(Gen1("TARVIK 1.3", objs)).Succeeded());
    const TGeoObj* A = Named("O6");
    const TGeoObj* B = Named("O7");
    ASSERT_TRUE(A && B && Named("O12") && Named("O13"));
    const auto* circle = static_cast<const TGXCircle*>(Named("O12"));
    ASSERT_TRUE(circle->DataValid());
    EXPECT_NEAR(circle->Radius, Dist(A, B->X, B->Y), 1e-9);
    const auto* line = static_cast<const TGLine*>(Named("O13"));
    ASSERT_TRUE(line->DataValid());
    const double ux = line->X2 - line->X1, uy = line->Y2 - line->Y1;
    EXPECT_NEAR(ux * (B->X - A->X) + uy * (B->Y - A->Y), 0.0, 1e-9);
    EXPECT_GT(std::hypot(ux, uy), 1e-6);
    EXPECT_NEAR((A->X - line->X1) * uy - (A->Y - line->Y1) * ux, 0.0, 1e-9);
}

TEST_F(LegacyConversionTest, DoubleAndSecondPointsBecomeIntersectionPoints)
{
    // Circles about M1 and M2 through P cross again in P'. The double point D stands at P', its
    // second point S at P; a segment S Q and a circle about S through Q hang on S.
    const std::vector<Obj> objs = DoublePointDrawing();
    struct Case {
        const char* head;
        const char* atP;   // the point that P's place holds afterwards
    };
    // Up to 1.2 the second point is the circles' common point itself; later it is the second
    // intersection.
    for (const Case& c : {Case{"TARVIK 1.2", "O8"}, Case{"TARVIK 1.5", "O12"}}) {
        SCOPED_TRACE(c.head);
        for (bool pens : {false, true}) {
            ASSERT_TRUE(Read(Gen1(c.head, objs, pens)).Succeeded());
            EXPECT_TRUE(D->CheckLinks().isEmpty()) << D->CheckLinks().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(CountOf("TGDoublePt") + CountOf("TGSecondPt"), 0);
            EXPECT_EQ(CountOf("TGDoubleIntersection"), 1);
            const TGeoObj* c1 = Named("O9");
            const TGeoObj* c2 = Named("O10");
            const TGeoObj* P = Named(c.atP);
            const TGeoObj* other = Named("O11");
            ASSERT_TRUE(c1 && c2 && P && other);
            EXPECT_TRUE(other->IsExactly<TGIntersectPt>());
            EXPECT_EQ(Named("O12") != nullptr, c.atP[2] == '2');
            for (const TGeoObj* pt : {P, other}) {
                EXPECT_TRUE(pt->DataValid());
                EXPECT_TRUE(OnCircle(pt, c1));
                EXPECT_TRUE(OnCircle(pt, c2));
            }
            // The double point's place keeps the other intersection, away from P.
            EXPECT_GT(Dist(other, P->X, P->Y), 1e-3);
            EXPECT_NEAR(Dist(Named("O8"), P->X, P->Y), 0.0, 1e-9);
            // What hung on the second point hangs on P, in the same role.
            const auto* seg = static_cast<const TGLine*>(Named("O14"));
            const auto* around = static_cast<const TGCircle*>(Named("O15"));
            ASSERT_TRUE(seg && around);
            EXPECT_EQ(seg->Parent[0], P);
            EXPECT_NEAR(Dist(P, seg->X1, seg->Y1), 0.0, 1e-9);
            EXPECT_EQ(around->Parent[0], P);
            EXPECT_NEAR(Dist(P, around->X1, around->Y1), 0.0, 1e-9);
            EXPECT_NEAR(around->Radius, Dist(Named("O13"), P->X, P->Y), 1e-9);
        }
    }
}

TEST_F(LegacyConversionTest, BrokenDoublePointsAreDroppedAndTheFileCountsAsRepaired)
{
    const auto base = [](std::vector<Obj> more) {
        std::vector<Obj> objs = {With1("TGPoint", 6, {}, PointBody1(260, 200)),
                                 With1("TGCircle", 9, {6, 2}, CircleBody1(260, 200, 50))};
        objs.insert(objs.end(), more.begin(), more.end());
        return WithCoordSys(objs);
    };
    struct Case {
        const char* what;
        std::vector<Obj> objs;
    };
    const Case cases[] = {
        {"double point of one curve", base({With1("TGDoublePt", 11, {9}, DoublePtBody1(300, 230, 300, 170)),
                                            With1("TGSecondPt", 12, {11}, PointBody1(300, 170))})},
        {"second point of a plain point", base({With1("TGSecondPt", 12, {6}, PointBody1(300, 170))})},
        {"second point without parent", base({With1("TGSecondPt", 12, {}, PointBody1(300, 170))})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* head : {"TARVIK 1.2", "TARVIK 1.5"}) {
            SCOPED_TRACE(head);
            const TGeoReadResult r = Read(Gen1(head, c.objs));
            EXPECT_TRUE(r.Succeeded());
            EXPECT_EQ(r.fault, TGeoReadResult::Fault::Repaired);
            EXPECT_EQ(Named("O11"), nullptr);
            EXPECT_EQ(Named("O12"), nullptr);
            EXPECT_NE(Named("O9"), nullptr);
            EXPECT_TRUE(D->CheckLinks().isEmpty());
        }
    }
}

TEST_F(LegacyConversionTest, ConvertedOldestDrawingsSaveAsTheirGoldenFiles)
{
    // Pen and brush lists before the drawing are read past: the drawing is the same.
    struct Case {
        const char* head;
        std::vector<Obj> objs;
        const char* golden;
    };
    const Case cases[] = {
        {"TARVIK 1.2", DoublePointDrawing(), "legacy/oldest_double_points.xml"},
        {"TARVIK 1.3", MeasurementTermDrawing(), "legacy/oldest_measurement_terms.xml"},
    };
    for (const Case& c : cases)
        for (bool pens : {false, true}) {
            SCOPED_TRACE(std::string(c.head) + (pens ? " with pens" : ""));
            ASSERT_TRUE(Read(Gen1(c.head, c.objs, pens)).Succeeded());
            D->CreationDate.clear();   // the day of reading; the save's own time is fixed
            QByteArray bytes;
            ASSERT_TRUE(BuildGeoFileBytes(*D, nullptr, false, 0, bytes,
                                          QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC)));
            planora::test::ExpectMatchesGoldenText(QLatin1String(c.golden), bytes);
        }
}

// The stored old drawings of both generations, read, saved, read and saved again: both saves hold
// the same objects at the same places, and the coordinate system is the one of a new drawing.
TEST_F(LegacyConversionTest, StoredOldDrawingsKeepTheirObjectsThroughTwoSaves)
{
    const auto save = [this] {
        D->CreationDate.clear();
        QByteArray bytes;
        EXPECT_TRUE(BuildGeoFileBytes(*D, nullptr, false, 0, bytes, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC)));
        return bytes;
    };
    for (const char* seed : {"gen1_double_points", "gen1_measurement_terms", "gen1_second_points",
                             "gen2_background_picture", "gen2_every_conversion"}) {
        SCOPED_TRACE(seed);
        QFile file((planora::test::FixturesDir() + QStringLiteral("/fuzz/fuzz_legacy_drawing/")) + QLatin1String(seed));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(Read(file.readAll()).Succeeded());
        const QByteArray first = save();
        ASSERT_TRUE(Read(first).Succeeded());
        const QByteArray second = save();
        // Places compared to nine digits: a radius read back from its points may differ in the last.
        const auto places = [](const QByteArray& xml) {
            static const QRegularExpression number(QStringLiteral("-?\\d+\\.\\d+"));
            QString text = QString::fromUtf8(xml);
            QString out;
            qsizetype at = 0;
            for (const QRegularExpressionMatch& m : number.globalMatch(text)) {
                out += text.mid(at, m.capturedStart() - at) + QString::number(m.captured().toDouble(), 'g', 9);
                at = m.capturedEnd();
            }
            out += text.mid(at);
            return out.toStdString();
        };
        EXPECT_EQ(places(second), places(first));
        struct Place {
            int item;
            const char* name;
            double x1, y1, x2, y2;
        };
        const Place cosys[] = {{1, nullptr, 0, 0, 1, 0}, {2, nullptr, 0, 0, 0, 1}, {3, "X_1", 1, 0, 1, 0}, {4, "Y_1", 0, 1, 0, 1}};
        for (const Place& p : cosys) {
            SCOPED_TRACE(p.item);
            const TGeoObj* GO = D->Items(p.item);
            if (const auto* axis = dynamic_cast<const TGAxis*>(GO)) {
                EXPECT_EQ(QPointF(axis->X1, axis->Y1), QPointF(p.x1, p.y1));
                EXPECT_EQ(QPointF(axis->X2, axis->Y2), QPointF(p.x2, p.y2));
                continue;
            }
            ASSERT_NE(dynamic_cast<const TGaugePoint*>(GO), nullptr);
            EXPECT_EQ(GO->Name(), QLatin1String(p.name));
            EXPECT_EQ(QPointF(GO->X, GO->Y), QPointF(p.x1, p.y1));
        }
    }
}

// The origin of the second generation with its background picture: the picture's world corners,
// the grid kind, the picture's old screen rectangle and the bitmap's bytes (written in place of
// a marker string, as the value writer writes no raw bytes).
std::function<void(TValueWriter&)> OriginWithPicture(int bitmapBytes)
{
    return [=](TValueWriter& w) {
        PointBody32(300, 200)(w);
        for (double v : {-1.0, 1.0, 1.5, -0.5})
            w.WriteFloat(v);
        w.WriteInteger(-2);
        w.WriteFloat(0.0);
        w.WriteFloat(0.0);
        w.WriteInteger(0);
        for (int v : {260, 160, 360, 220})
            w.WriteInteger(v);
        w.WriteInteger(bitmapBytes);
        w.WriteString(QStringLiteral("#BITMAP#"));
    };
}

QByteArray WithBitmap(QByteArray data, const QByteArray& bitmap)
{
    return data.replace(QByteArray("\x06\x08#BITMAP#", 10), bitmap);
}

QByteArray BmpBytes(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "BMP");
    return bytes;
}

TEST_F(LegacyConversionTest, CoordinateSystemRecordsKeepGridCaptionsAndPicture)
{
    {
        SCOPED_TRACE("generation 1");
        std::vector<Obj> objs = WithCoordSys({With1("TGPoint", 6, {}, PointBody1(380, 200))});
        objs[0].body = Body1([](TLegacyWriter& w) {
            w.WriteBytes(PointBody1(300, 200));
            Doubles(w, {0, 0, 0, 0});
            w.WriteI16(2);
        });
        ASSERT_TRUE(Read(Gen1("TARVIK 1.5", objs)).Succeeded());
        const auto* O = static_cast<const TGOrigin*>(D->Items(0));
        EXPECT_EQ(O->CSType(), 2);
        // Each unit point knows its axis: one unit along it.
        EXPECT_EQ(D->Items(3)->X, 1.0);
        EXPECT_EQ(D->Items(3)->Y, 0.0);
        EXPECT_EQ(D->Items(4)->X, 0.0);
        EXPECT_EQ(D->Items(4)->Y, 1.0);
    }
    const QByteArray bmp = BmpBytes(4, 3);
    std::vector<Obj> objs = WithCoordSys({{"TGPoint", 6, {}, 2, 0}});
    objs[0].body32 = OriginWithPicture(int(bmp.size()));
    objs[1].name = QStringLiteral("xa|Zeit");
    {
        SCOPED_TRACE("generation 2");
        ASSERT_TRUE(Read(WithBitmap(Gen2("TARVIK 2.5", objs), bmp)).Succeeded());
        const auto* O = static_cast<const TGOrigin*>(D->Items(0));
        EXPECT_EQ(O->CSType(), -2);
        // The origin is the world's (0, 0), standing at its stored screen place.
        EXPECT_EQ(O->X, 0.0);
        EXPECT_EQ(O->Y, 0.0);
        EXPECT_EQ(D->WindowOrigin(), TPoint(300, 200));
        const auto* xAxis = static_cast<const TGAxis*>(D->Items(1));
        EXPECT_EQ(xAxis->Name(), QStringLiteral("xa"));
        EXPECT_EQ(xAxis->caption, QStringLiteral("Zeit"));
        // The background picture is a picture object over its stored world corners.
        ASSERT_GT(D->Count(), 5);
        const auto* pic = dynamic_cast<const TGImage*>(D->Items(5));
        ASSERT_NE(pic, nullptr);
        ASSERT_NE(pic->Picture(), nullptr);
        EXPECT_EQ(pic->Picture()->size(), QSize(4, 3));
        EXPECT_EQ(pic->X, -1.0);
        EXPECT_EQ(pic->Y, 1.0);
        EXPECT_EQ(pic->X2, 1.5);
        EXPECT_EQ(pic->Y2, -0.5);
        EXPECT_NE(Named("O6"), nullptr);
    }
    // A picture that cannot be read is dropped and the objects behind it are read; one whose
    // byte count runs past the data makes the file damaged.
    const QByteArray junk(40, 'x');
    objs[0].body32 = OriginWithPicture(int(junk.size()));
    ASSERT_TRUE(Read(WithBitmap(Gen2("TARVIK 2.5", objs), junk)).Succeeded());
    EXPECT_EQ(CountOf("TGImage"), 0);
    EXPECT_NE(Named("O6"), nullptr);
    objs[0].body32 = OriginWithPicture(1 << 20);
    EXPECT_EQ(Load(WithBitmap(Gen2("TARVIK 2.5", objs), junk)), lgStreamError);
}

} // namespace

// An old drawing may hold objects of its own named as the unit points are named now, or two objects
// of one name: after reading, no two objects share a name. The unit points keep theirs; the first
// other object of a name keeps it, each later one keeps its place and gets a free name of its kind.
TEST_F(LegacyDrawingTest, NoTwoObjectsShareANameAfterReading)
{
    std::vector<Obj> objs = WithCoordSys({{"TGPoint", 6, {}, 380, 200}, {"TGPoint", 7, {}, 300, 120},
                                          {"TGPoint", 8, {}, 320, 120}, {"TGPoint", 9, {}, 340, 120}});
    objs[5].name = QStringLiteral("X_1");
    objs[6].name = QStringLiteral("Y_1");
    objs[7].name = QStringLiteral("A");
    objs[8].name = QStringLiteral("A");
    for (const QByteArray& data : {Gen1("TARVIK 1.5", objs), Gen2("TARVIK 2.5", objs)}) {
        ASSERT_GE(Load(data), lgOkay);
        ASSERT_EQ(D->Count(), 9);
        QSet<QString> names;
        for (int i = 0; i < D->Count(); ++i) {
            EXPECT_FALSE(names.contains(D->Items(i)->Name())) << D->Items(i)->Name().toStdString();
            names.insert(D->Items(i)->Name());
        }
        EXPECT_TRUE(Named("X_1")->IsA<TGaugePoint>());
        EXPECT_TRUE(Named("Y_1")->IsA<TGaugePoint>());
        EXPECT_EQ(Named("A"), D->GetObj(8));
        for (int num : {6, 7, 9})
            EXPECT_TRUE(D->GetObj(num)->IsExactly<TGPoint>()) << num;
    }
}
