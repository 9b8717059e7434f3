// The circle through three points: its geometry, the straight line that collinear points give and
// the way back to a circle, coincident points, merging in any order, texts and the file element.
#include "ArcTestDrawing.h"

#include <cmath>

namespace arctest {
namespace {

// Checks how TGCircle3P derives its geometry from three parent points and keeps it through drags,
// merging and files. The tests place the parents, add the circle over them and read the result
// from its fields or from the carrier calls. Drag moves a parent and brings the circle up to date,
// and EndDrag closes that move before the next one begins. For the file tests the drawing is
// written and read back, or a short element is put together by hand, and the circle is then looked
// up in the drawing called read.
class Circle3PTest : public ArcDrawing {};

TEST_F(Circle3PTest, PassesThroughItsThreePointsWithParameterZeroAtAngleZero)
{
    // All three parents lie 2 from (1, -1): A to the right, B above and C to the left. That gives
    // the expected centre and radius.
    TGPoint* A = Pt(3, -1);
    TGPoint* B = Pt(1, 1);
    TGPoint* C = Pt(-1, -1);
    auto* k = Add<TGCircle3P>(A, B, C, true);
    ASSERT_TRUE(k->DataValid());
    EXPECT_FALSE(k->IsDegenerated());
    EXPECT_NEAR(k->X1, 1, 1e-12);
    EXPECT_NEAR(k->Y1, -1, 1e-12);
    EXPECT_NEAR(k->Radius, 2, 1e-12);
    TVector3 v;
    k->GetDataVector(v);
    EXPECT_EQ(v.tag, 1);
    for (const TGPoint* P : {A, B, C}) {
        EXPECT_TRUE(k->Includes(P->X, P->Y));
        EXPECT_NEAR(k->Dist(P->X, P->Y), 0, 1e-12);
    }
    double x = 0, y = 0;
    ASSERT_TRUE(k->GetCoordsFromParam(0.0, x, y));
    EXPECT_NEAR(x, 3, 1e-12);
    EXPECT_NEAR(y, -1, 1e-12);
    // The index counts from one, so 3 names the last parent and 4 is past the end and must give
    // null.
    EXPECT_EQ(k->GetParentPointOnSelf(3), C);
    EXPECT_EQ(k->GetParentPointOnSelf(4), nullptr);

    // With B at (1, 3) the centre moves to (1, 0.5) and the radius becomes 2.5, so passing through
    // all three points again needs a real recomputation.
    Drag(B, {{1, 3}});
    EndDrag();
    for (const TGPoint* P : {A, B, C})
        EXPECT_TRUE(k->Includes(P->X, P->Y));
}

TEST_F(Circle3PTest, CollinearPointsGiveTheLineThroughTheMiddleParentAndMovingOneOffGivesACircleAgain)
{
    // The spacing is uneven on purpose: the sides are 2, 3 and 5 long, so A to C is the longest
    // and B is neither end of it. This tells the anchor point of the line apart from the side that
    // gives its direction.
    TGPoint* A = Pt(-2, 1);
    TGPoint* B = Pt(0, 1);
    TGPoint* C = Pt(3, 1);
    auto* k = Add<TGCircle3P>(A, B, C, true);
    ASSERT_TRUE(k->DataValid());
    ASSERT_TRUE(k->IsDegenerated());
    TVector3 g;
    k->GetDataVector(g);
    EXPECT_EQ(g.tag, 0);
    EXPECT_DOUBLE_EQ(k->X1, 0.0);   // through the second point
    EXPECT_DOUBLE_EQ(k->Y1, 1.0);
    // The absolute value leaves open which way along the side the direction runs.
    EXPECT_NEAR(std::abs(k->X2 - k->X1), 1.0, 1e-12);   // along the longest side, unit length
    for (const TGPoint* P : {A, B, C})
        EXPECT_TRUE(k->Includes(P->X, P->Y));
    EXPECT_FALSE(k->Includes(0, 2));
    // (5, 3) lies beyond C, yet its distance is the plain height 3 - 1 = 2, so the line does not
    // stop at the outer parents.
    EXPECT_NEAR(k->Dist(5, 3), 2.0, 1e-12);
    // Drawn and hit as the line.
    EXPECT_TRUE(k->IsVisible());
    // x = -3.5 is left of A at -2, which makes this a hit outside the stretch between the parents.
    MouseAt(-3.5, 1.02);
    EXPECT_TRUE(k->IsNearMouse());
    MouseAt(-3.5, 1.5);
    EXPECT_FALSE(k->IsNearMouse());
    EXPECT_NE(screen.pixel(25, 100), qRgb(255, 255, 255));   // the line crosses the whole window at y = 1
    double px = 0, py = 0;
    // The point of the line y = 1 closest to (2, 4) has the same height wherever it lies along the
    // line, so only py is compared.
    ASSERT_TRUE(k->GetLinePtWithMinMouseDist(2, 4, 0, px, py));
    EXPECT_NEAR(py, 1.0, 1e-12);

    // Lifting B off the line must change the same object back into a circle; k is not created
    // anew.
    Drag(B, {{0, 3}});
    EndDrag();
    ASSERT_TRUE(k->DataValid());
    EXPECT_FALSE(k->IsDegenerated());
    for (const TGPoint* P : {A, B, C})
        EXPECT_TRUE(k->Includes(P->X, P->Y));
}

TEST_F(Circle3PTest, ThreeEqualPointsGiveNothingUntilTheyPartAgain)
{
    // Three equal points fix neither a circle nor a direction for a line, so unlike the collinear
    // case there is no fallback and the object is invalid.
    TGPoint* A = Pt(1, 1);
    TGPoint* B = Pt(1, 1);
    TGPoint* C = Pt(1, 1);
    auto* k = Add<TGCircle3P>(A, B, C, true);
    EXPECT_FALSE(k->DataValid());
    EXPECT_FALSE(k->IsVisible());
    Drag(C, {{1, -1}});
    EndDrag();
    EXPECT_TRUE(k->DataValid());
    EXPECT_TRUE(k->IsDegenerated());   // two equal points and a third: still a line
    // Now the points are (2, 0), (1, 1) and (1, -1), all at distance 1 from (1, 0).
    Drag(A, {{2, 0}});
    EndDrag();
    EXPECT_TRUE(k->DataValid());
    EXPECT_FALSE(k->IsDegenerated());
    EXPECT_NEAR(k->Radius, 1.0, 1e-12);
    // Only the flag of B changes here and no drag follows, so the test calls UpdateParams itself
    // to let the circle notice the missing parent.
    B->WriteDataValid(false);
    k->UpdateParams();
    EXPECT_FALSE(k->DataValid());
}

TEST_F(Circle3PTest, TheSamePointsInAnyOrderAreOneCircle)
{
    TGPoint* A = Pt(3, -1);
    TGPoint* B = Pt(1, 1);
    TGPoint* C = Pt(-1, -1);
    auto* k = Add<TGCircle3P>(A, B, C, true);
    // Add hands back the object already in the drawing when the new one equals it, so comparing
    // pointers shows whether the two were merged.
    EXPECT_EQ(Add<TGCircle3P>(C, A, B, true), k);
    EXPECT_NE(Add<TGCircle3P>(A, B, Pt(0, 0), true), k);
    // The casts give both pointers one common type to compare. A circle about A through B shares
    // two parents with k but is another construction.
    EXPECT_NE(static_cast<TGeoObj*>(Add<TGCircle>(A, B, true)), static_cast<TGeoObj*>(k));
}

TEST_F(Circle3PTest, Description)
{
    TGPoint* A = Pt(3, -1);
    TGPoint* B = Pt(1, 1);
    TGPoint* C = Pt(-1, -1);
    A->PatchName(QStringLiteral("A"));
    B->PatchName(QStringLiteral("B"));
    C->PatchName(QStringLiteral("C"));
    auto* k = Add<TGCircle3P>(A, B, C, true);
    k->PatchName(QStringLiteral("k"));
    EXPECT_EQ(k->GetInfo(), QStringLiteral("k  ist der Kreis durch die 3 Punkte A, B und C."));
}

TEST_F(Circle3PTest, SavesAndReopensToTheSameBytesAsCircleAndAsLine)
{
    // C++ leaves the evaluation order of the Pt arguments open, so the numbers of the points may
    // differ between compilers. The circles are therefore found again by their own GeoNum.
    auto* k = Add<TGCircle3P>(Pt(3, -1), Pt(1, 1), Pt(-1, -1), true);
    auto* g = Add<TGCircle3P>(Pt(-2, 2), Pt(0, 2), Pt(1, 2), true);
    ExpectSameBytesAfterReading();
    pugi::xml_document doc;
    pugi::xml_node objlist = doc.append_child("objlist");
    EXPECT_STREQ(k->CreateObjNode(objlist).name(), "Circle3P");
    const auto* kb = static_cast<const TGCircle3P*>(read->GetObj(k->GeoNum()));
    const auto* gb = static_cast<const TGCircle3P*>(read->GetObj(g->GeoNum()));
    ASSERT_TRUE(kb && kb->IsA<TGCircle3P>() && gb && gb->IsA<TGCircle3P>());
    EXPECT_NEAR(kb->Radius, 2.0, 1e-12);
    EXPECT_TRUE(gb->DataValid());
    EXPECT_TRUE(gb->IsDegenerated());

    // Must be set up before reading, since the unreadable radius below brings up one message.
    ui.ExpectMessage(ModalResult::OK);
    const QByteArray pts = R"(<Point id="1" name="A"><position x="0" y="0"/></Point>)"
                           R"(<Point id="2" name="B"><position x="2" y="0"/></Point>)"
                           R"(<Point id="3" name="C"><position x="0" y="2"/></Point>)";
    // The code is still 0: a bad radius costs only this element, which is kept as a TGUnknown. The
    // three points fill Items 0 to 2, so the circle is Items(3).
    ASSERT_EQ(Read(Doc(pts + R"(<Circle3P id="4" name="k"><parents>1;2;3</parents><radius>zwei</radius></Circle3P>)")).Code(), 0);
    EXPECT_TRUE(read->Items(3)->IsA<TGUnknown>());
    // The radius element may be absent. The radius then follows from the points: (0, 0), (2, 0)
    // and (0, 2) have their centre at (1, 1), hence the square root of 2.
    ASSERT_EQ(Read(Doc(pts + R"(<Circle3P id="4" name="k"><parents>1;2;3</parents></Circle3P>)")).Code(), 0);
    ASSERT_TRUE(read->Items(3)->IsA<TGCircle3P>());
    EXPECT_NEAR(static_cast<const TGCircle3P*>(read->Items(3))->Radius, std::sqrt(2.0), 1e-12);
}

TEST_F(Circle3PTest, TheOrientationSurvivesTheFileAndOnlyAReversedCircleWritesIt)
{
    auto* turned = Add<TGCircle3P>(Pt(3, -1), Pt(1, 1), Pt(-1, -1), true);
    auto* plain = Add<TGCircle3P>(Pt(0, 0), Pt(2, 0), Pt(0, 2), true);
    turned->SetIsReversed(true);
    ExpectSameBytesAfterReading();
    EXPECT_TRUE(read->GetObj(turned->GeoNum())->IsReversed());
    EXPECT_FALSE(read->GetObj(plain->GeoNum())->IsReversed());

    pugi::xml_document doc;
    pugi::xml_node objlist = doc.append_child("objlist");
    // A missing child is an empty pugi node, which converts to false.
    EXPECT_FALSE(plain->CreateObjNode(objlist).child("direction"));
    EXPECT_TRUE(xml::AttrIs(turned->CreateObjNode(objlist).child("direction"), "inverted", "true"));

    const QByteArray pts = R"(<Point id="1" name="A"><position x="0" y="0"/></Point>)"
                           R"(<Point id="2" name="B"><position x="2" y="0"/></Point>)"
                           R"(<Point id="3" name="C"><position x="0" y="2"/></Point>)";
    // std::pair deduces const char* for both literals despite their different lengths, which lets
    // them share one list. The values show that "TRUE" counts in capitals too, and that "no" reads
    // as not reversed.
    for (const auto& [direction, reversed] : {std::pair{"<direction inverted=\"TRUE\"/>", true},
                                              std::pair{"<direction inverted=\"no\"/>", false}}) {
        const QByteArray k = QByteArray(R"(<Circle3P id="4" name="k"><parents>1;2;3</parents>)") + direction +
                             "</Circle3P>";
        ASSERT_EQ(Read(Doc(pts + k)).Code(), 0);
        ASSERT_TRUE(read->Items(3)->IsA<TGCircle3P>());
        EXPECT_EQ(read->Items(3)->IsReversed(), reversed) << direction;
    }
}

} // namespace
} // namespace arctest
