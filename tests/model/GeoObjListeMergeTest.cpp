// Insertion finds the equal object through the children of the needed parent with the fewest (and
// the few classes that compare otherwise through the whole list): on a drawing of the real classes, every insertion must
// find the same object as a comparison with every member, and give the merge code of that object's
// state, also after links were changed under the objects (deletions, freeing, binding, conversions).
#include "mainwin/shared/EngineStartup.h"
#include "figures/CoordSys.h"
#include "figures/GAngle.h"
#include "figures/GArea.h"
#include "model/GComment.h"
#include "figures/GMeasurement.h"
#include "model/GNumber.h"
#include "model/GTermObj.h"
#include "model/GeoObjListe.h"
#include "model/GeoObjListeConvert.h"
#include "platform/RecordingCanvas.h"
#include "platform/Settings.h"
#include "primitives/GArc.h"
#include "primitives/GCircle.h"
#include "primitives/GCircle3P.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GIntersection.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "primitives/GTermLine.h"
#include "primitives/GTermPoint.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace planora {
namespace {

class MergeLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 40.0;
        Settings().PixPerCmX = Settings().PixPerCmY = 40.0;
        InitEngine();
        InstallPointConversions();
        canvas = std::make_unique<TRecordingCanvas>(TRect{0, 0, 400, 300});
        list = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
        list->InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
    }
    void TearDown() override
    {
        const QStringList faults = list->CheckLinks();
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }

    TGPoint* Pt(double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(list.get(), x, y, true);
        return static_cast<TGPoint*>(Insert(std::move(P)));
    }

    // Inserts item after checking that the drawing's lookup agrees with the whole scan, and that
    // the result and code are those of the object the scan finds, in its present state.
    TGeoObj* Insert(std::unique_ptr<TGeoObj> item, const std::string& what = {})
    {
        TGeoObj* equal = nullptr;
        list->ExistObject(item.get(), equal);
        EXPECT_EQ(list->FindEqualObject(item.get()), equal) << what;
        int expected = ioInserted;
        if (equal && equal->ListIndex() > list->LastValidObjIndex)
            expected = ioRestored;
        else if (equal)
            expected = !item->ShowsAlways() || equal->ShowsAlways() ? ioExists : ioShown;
        TGeoObj* const fresh = item.get();
        int err = -99;
        TGeoObj* result = list->InsertObject(std::move(item), err);
        EXPECT_EQ(err, expected) << what;
        EXPECT_EQ(result, equal ? equal : fresh) << what;
        ++insertions;
        if (equal)
            ++merges;
        return result;
    }

    using Maker = std::function<std::unique_ptr<TGeoObj>()>;
    struct Recipe {
        const char* what;
        Maker make;
    };

    // Each recipe inserted visible, then again visible and hidden (duplicates); when the first
    // insertion added a new object, also once that object is hidden and once it is deleted.
    void RunStates(const std::vector<Recipe>& recipes, const char* phase)
    {
        for (const Recipe& r : recipes) {
            const std::string what = std::string(phase) + ": " + r.what;
            std::unique_ptr<TGeoObj> item = r.make();
            const TGeoObj* fresh = item.get();
            TGeoObj* first = Insert(std::move(item), what + " (first)");
            Insert(r.make(), what + " (again)");
            std::unique_ptr<TGeoObj> hidden = r.make();
            hidden->WriteShowsAlways(false);
            Insert(std::move(hidden), what + " (hidden)");
            if (first != fresh)
                continue;
            first->WriteShowsAlways(false);
            Insert(r.make(), what + " (first hidden)");
            list->InvalidateObject(first);
            Insert(r.make(), what + " (first deleted)");
        }
    }

    template <class T, class... Args>
    Maker Make(Args... args)
    {
        return [this, args...] { return NewGeoObj<T>(list.get(), args...); };
    }
    template <class T>
    Maker MakeLegacy(TGeoObj* p0, TGeoObj* p1)
    {
        return [this, p0, p1] { return NewGeoObj<T>(list.get(), std::initializer_list<TGeoObj*>{p0, p1}, true); };
    }

    // The objects the recipes build on.
    struct Scene {
        TGPoint *A, *B, *C, *D;
        TGLine *g, *h;
        TGeoObj *AB, *k, *angle;
    };
    Scene Build()
    {
        Scene s{};
        s.A = Pt(0, 0);
        s.B = Pt(3, 0);
        s.C = Pt(1, 2);
        s.D = Pt(-2, 1);
        s.g = static_cast<TGLine*>(Insert(NewGeoObj<TGLongLine>(list.get(), s.A, s.B, true)));
        s.h = static_cast<TGLine*>(Insert(NewGeoObj<TGLongLine>(list.get(), s.C, s.D, true)));
        s.AB = Insert(NewGeoObj<TGVector>(list.get(), s.A, s.B, true));
        s.k = Insert(NewGeoObj<TGCircle>(list.get(), s.A, s.C, true));
        s.angle = Insert(NewGeoObj<TGAngle>(list.get(), s.A, s.B, s.C, true));
        return s;
    }
    std::vector<Recipe> Recipes(const Scene& s)
    {
        auto [A, B, C, D, g, h, AB, k, angle] = s;
        return {
            {"free point", [this] {
                 auto P = std::make_unique<TGPoint>();
                 P->InitAtWorld(list.get(), 0.5, 0.5, true);
                 return P;
             }},
            {"point on a line", [this, g] {
                 auto P = std::make_unique<TGPoint>();
                 P->InitAtWorld(list.get(), 2.0, 0.0, true);
                 P->BecomesChildOf(g);
                 return P;
             }},
            {"segment", Make<TGShortLine>(A, B, true)},
            {"segment the other way", Make<TGShortLine>(B, A, true)},
            {"vector the other way", Make<TGVector>(B, A, true)},
            {"ray", Make<TGHalfLine>(A, C, true)},
            {"line the other way", Make<TGLongLine>(B, A, true)},
            {"midpoint", Make<TGMiddlePt>(C, D, true)},
            {"midpoint the other way", Make<TGMiddlePt>(D, C, true)},
            // A has many children, D few: the search goes through D.
            {"midpoint on the busy point", Make<TGMiddlePt>(A, D, true)},
            {"midpoint on the busy point the other way", Make<TGMiddlePt>(D, A, true)},
            {"line intersection the other way", Make<TGLxLPt>(h, g, true)},
            {"circle", Make<TGCircle>(C, D, true)},
            {"three-point circle", Make<TGCircle3P>(A, B, C, true)},
            {"three-point circle in another order", Make<TGCircle3P>(C, A, B, true)},
            {"arc", Make<TGArc>(B, A, C, false, true)},
            {"circle with a fixed radius", Make<TGFixCircle>(D, 1.5, true)},
            {"circle with a term radius", Make<TGXCircle>(C, QStringLiteral("2"), true)},
            {"stick", Make<TGFixLine>(C, D, 2.0, true)},
            {"perpendicular", Make<TGSenkr>(C, g, true)},
            {"older perpendicular", Make<TGLot>(C, g, true)},
            {"parallel", Make<TGParall>(D, g, true)},
            {"perpendicular bisector", Make<TGMSenkr>(A, D, true)},
            {"angle bisector", Make<TGWHalb>(A, B, C, true)},
            {"line at a term angle", Make<TGXLine>(A, C, QStringLiteral("30"), true)},
            {"line intersection", Make<TGLxLPt>(g, h, true)},
            {"angle", Make<TGAngle>(C, B, A, true)},
            {"distance", Make<TGDistLine>(A, D, true)},
            {"angle measure", Make<TGAngleWidth>(angle, true)},
            {"area", Make<TGArea>(k, true, true)},
            {"term point with constants", Make<TGXPoint>(QStringLiteral("1"), QStringLiteral("2"), true)},
            {"term point on objects", Make<TGXPoint>(QStringLiteral("x(A)+1"), QStringLiteral("y(B)"), true)},
            {"term object", Make<TGTermObj>(QStringLiteral("x(C)*2"), QString(), false, true)},
            {"constant term object", Make<TGTermObj>(QStringLiteral("3"), QString(), false, true)},
            {"slider", Make<TGNumberObj>(150, 0.0, 1.0, 5.0, true)},
            {"text box", Make<TGComment>(0, TPoint{20, 30})},
            {"line from numbers", [this] {
                 auto L = std::make_unique<TGBaseLine>();
                 L->InitWorld(list.get(), 0, 1, 2, 3, true);
                 return L;
             }},
            {"circle from numbers", Make<TGBaseCircle>(200, 150, 240, 150, true)},
            {"mirrored line", Make<TGMirrorLine>(h, g, true)},
            {"older mirrored line", MakeLegacy<TGMirrorLongLine>(h, g)},
            // Deleted, it keeps its first parent without being that parent's child.
            {"companion line of a curve", Make<TGOLLongLine>(k, true)},
            // Equal without a common first parent.
            {"second origin", Make<TGOrigin>(0.0, 0.0, 0, true)},
            {"x axis on a point", Make<TGAxis>(D, 1.0, 0.0, true)},
            {"point moved along a vector (its end)", MakeLegacy<TGMovedPt>(A, AB)},
        };
    }

    std::unique_ptr<TRecordingCanvas> canvas;
    std::unique_ptr<TGeoObjListe> list;
    int insertions = 0;
    int merges = 0;
};

TEST_F(MergeLookupTest, LookupAgreesWithTheWholeScanOnAMixedDrawing)
{
    Scene s = Build();
    TGPoint* onG = Pt(1, 0);
    onG->BecomesChildOf(s.g);
    onG->SetIsWaiting(true);
    onG->UpdateParams();
    RunStates(Recipes(s), "built");

    // Links change under the objects: a point is released from its line, a point is fixed by its
    // coordinates (its children move over to the new point), a parent goes for good with its
    // dependants, and deleted objects come back.
    onG->Stops2BeChildOf(s.g);
    TGPoint* oldA = s.A;
    s.A = static_cast<TGPoint*>(list->ConvertBase2CoordPt(oldA));
    ASSERT_NE(s.A, nullptr);
    list->FreeObject(oldA);
    list->FreeObject(s.h);
    s.h = static_cast<TGLine*>(Insert(NewGeoObj<TGLongLine>(list.get(), s.D, s.B, true)));
    list->InvalidateObject(s.C);
    // Only recipes without C: a child of a deleted object would come back before its parent.
    std::vector<Recipe> withoutC;
    for (const Recipe& r : Recipes(s))
        for (const char* name : {"segment", "line the other way", "mirrored line", "point moved along a vector (its end)"})
            if (std::string_view(r.what) == name)
                withoutC.push_back(r);
    ASSERT_EQ(withoutC.size(), 4u);
    RunStates(withoutC, "C deleted");
    // The undo area holds parents before their children.
    while (list->LastValidObjIndex + 1 < list->Count())
        list->RevalidateObject(list->Items(list->LastValidObjIndex + 1));
    RunStates(Recipes(s), "changed links");

    // The cases must have met both outcomes, or they show nothing.
    EXPECT_GT(merges, insertions / 3);
    EXPECT_LT(merges, insertions);
}

} // namespace
} // namespace planora
