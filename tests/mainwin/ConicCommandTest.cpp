// The conic commands give the same object as the conic kinds' own creation: the kind with its
// inputs as parents, a carrier of tangent points, shown because it is valid.
#include "ExecutorTestEnv.h"

#include "constructions/GConic.h"
#include "primitives/GLongLine.h"

namespace exectest {
namespace {

using ConicCommandTest = ExecutorTest;

// Runs each conic command on picked inputs and compares the result with a conic built directly
// from the same objects. The rows share one drawing, so conics from earlier rows stay in it and
// the count of valid objects is taken anew for each row. A failed ASSERT ends the whole test and
// leaves the later rows unrun.
TEST_F(ConicCommandTest, ConicCommandsCreateWhatTheKindsCreateThemselves)
{
    TGPoint* A = AddPoint(0, 0);
    TGPoint* B = AddPoint(3, 0);
    TGPoint* C = AddPoint(1, 2);
    TGPoint* D = AddPoint(-2, 1);
    TGPoint* E = AddPoint(-1, -1.5);
    TGeoObj* L = Add<TGLongLine>(AddPoint(-3, -2), AddPoint(2, -2.5));
    TGeoObj* L2 = Add<TGLongLine>(AddPoint(-1, 3), AddPoint(1, 2.5));
    // The inputs stand in picking order, while own passes them in the constructor's order: for the
    // parabola from tangents D, L, B, L2 against D, B, L, L2. Being a function, own builds its
    // conic after the command has run.
    struct Row {
        int cmd;
        std::vector<TGeoObj*> inputs;
        std::function<std::unique_ptr<TGConic>()> own;
    } rows[] = {
        {CMD_CONIC_5P, {A, B, C, D, E}, [&] { return NewGeoObj<TGConic>(drawing.get(), A, B, C, D, E, true); }},
        {CMD_ELLIPSE_FOCI, {A, B, C}, [&] { return NewGeoObj<TGEllipseF>(drawing.get(), A, B, C, true); }},
        {CMD_ELLIPSE_VERTEX, {A, B, C}, [&] { return NewGeoObj<TGEllipseS>(drawing.get(), A, B, C, true); }},
        {CMD_ELLIPSE_CONJUGATE, {A, B, C}, [&] { return NewGeoObj<TGEllipseK>(drawing.get(), A, B, C, true); }},
        {CMD_PARABOLA_FOCUS, {C, L}, [&] { return NewGeoObj<TGParabelF>(drawing.get(), C, L, true); }},
        {CMD_PARABOLA_TANGENTS, {D, L, B, L2}, [&] { return NewGeoObj<TGParabelT>(drawing.get(), D, B, L, L2, true); }},
        {CMD_HYPERBOLA_ASYMPTOTES, {L, L2, A}, [&] { return NewGeoObj<TGHyperbelA>(drawing.get(), L, L2, A, true); }},
        {CMD_HYPERBOLA_FOCI, {A, B, D}, [&] { return NewGeoObj<TGHyperbelF>(drawing.get(), A, B, D, true); }},
    };
    for (Row& r : rows) {
        SCOPED_TRACE(r.cmd);
        const int before = ValidCount();
        ASSERT_TRUE(Enter(r.cmd));
        for (TGeoObj* in : r.inputs)
            Feed(in);
        ex.ExecuteCommand();
        EXPECT_TRUE(ui.Messages().empty());
        ASSERT_EQ(ValidCount(), before + 1);
        // Fetched before own is built, so the last valid object is the one the command made.
        const auto* made = static_cast<const TGConic*>(LastValid());
        const std::unique_ptr<TGConic> own = r.own();
        ASSERT_TRUE(own->DataValid());
        EXPECT_EQ(made->ClassName(), own->ClassName());
        EXPECT_TRUE(made->DataValid());
        EXPECT_TRUE(made->ShowsAlways());
        EXPECT_TRUE(made->F_CCTP);
        EXPECT_EQ(made->F_CBDI, own->F_CBDI);
        EXPECT_EQ(made->FConicType, own->FConicType);
        // No tolerance here: with the same parents, both ways must arrive at identical
        // coefficients.
        EXPECT_EQ(made->coeff(), own->coeff());
        // The parents in the kind's own order (the parabola takes its inputs as point,
        // direction, point, direction).
        ASSERT_EQ(made->Parent.Count(), own->Parent.Count());
        for (int i = 0; i < own->Parent.Count(); ++i)
            EXPECT_EQ(made->Parent[i], own->Parent[i]) << "parent " << i;
    }
}

} // namespace
} // namespace exectest
