// Deleting an object with its dependants and bringing them back one by one do work in proportion
// to what they touch: the counts of objects looked at and of list places renumbered grow with
// the size of the scene, not with its square.
#include "mainwin/shared/EngineStartup.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "primitives/GTermPoint.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace planora {
namespace {

constexpr int kFew = 300;
constexpr int kMany = 10 * kFew;
// Linear work grows ten times from the few to the many; a scan of the drawing per object a
// hundred times.
constexpr double kMaxGrowth = 15.0;

struct Scene {
    const char* name;
    // Builds the scene of size n on list and answers the object to delete and how many objects
    // go with it.
    std::function<TGeoObj*(TGeoObjListe&, int, int&)> build;
};
void PrintTo(const Scene& s, std::ostream* os) { *os << s.name; }

TGPoint* AppendPoint(TGeoObjListe& list, double x, double y)
{
    auto P = std::make_unique<TGPoint>();
    P->InitAtWorld(&list, x, y, true);
    return static_cast<TGPoint*>(list.AppendLoaded(std::move(P)));
}
template <class T, class... Args>
T* Append(TGeoObjListe& list, Args&&... args)
{
    return static_cast<T*>(list.AppendLoaded(NewGeoObj<T>(&list, std::forward<Args>(args)...)));
}

const Scene kScenes[] = {
    // A point with a fan of lines, each through an end point of its own.
    {"FanOfLines",
     [](TGeoObjListe& list, int n, int& going) {
         TGPoint* P = AppendPoint(list, 0, 0);
         for (int i = 0; i < n; ++i)
             Append<TGLongLine>(list, P, AppendPoint(list, 1 + i % 7, 1 + i / 7 % 5), true);
         going = n + 1;
         return P;
     }},
    // Midpoints of one point in front of many other points: each deleted one leaves its place
    // far before the end of the valid part.
    {"MidpointsBeforeOtherPoints",
     [](TGeoObjListe& list, int n, int& going) {
         TGPoint* P = AppendPoint(list, 0, 0);
         for (int i = 0; i < n; ++i)
             Append<TGMiddlePt>(list, P, nullptr, true);
         for (int i = 0; i < 9 * n; ++i)
             AppendPoint(list, i % 11, i % 13);
         going = n + 1;
         return P;
     }},
};

class EraseScaling : public ::testing::TestWithParam<Scene> {
protected:
    void SetUp() override
    {
        ResetSettings();
        InitEngine();
    }
    struct Work {
        TWorkTally erase;
        TWorkTally redo;
    };
    // Deletes the scene's object, then brings everything back as the redo command does, one
    // object at a time; checks that each step did what it should.
    static Work Measure(const Scene& scene, int n)
    {
        TGeoObjListe list(nullptr, nullptr, TRect{0, 0, 400, 300});
        list.InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
        int going = 0;
        TGeoObj* root = scene.build(list, n, going);
        list.LastValidObjIndex = list.Count() - 1;
        const int valid = list.LastValidObjIndex;
        const int children = root->Children.Count();
        Work work;
        list.WorkTally().Reset();
        list.InvalidateObject(root);
        work.erase = list.WorkTally();
        EXPECT_EQ(list.LastValidObjIndex, valid - going);
        EXPECT_FALSE(list.IsValidMember(root));
        list.WorkTally().Reset();
        for (int k = 0; k < going; ++k)
            list.RevalidateObject(list.Items(list.LastValidObjIndex + 1));
        work.redo = list.WorkTally();
        EXPECT_EQ(list.LastValidObjIndex, valid);
        EXPECT_TRUE(list.IsValidMember(root));
        EXPECT_EQ(root->Children.Count(), children);
        for (int i = 0; i < root->Children.Count(); ++i)
            EXPECT_GT(root->Children[i]->ListIndex(), root->ListIndex());
        return work;
    }
};

TEST_P(EraseScaling, DeletionAndRedoGrowWithWhatTheyTouch)
{
    const Work few = Measure(GetParam(), kFew);
    const Work many = Measure(GetParam(), kMany);
    const auto growth = [](std::int64_t a, std::int64_t b) { return static_cast<double>(b) / std::max<std::int64_t>(a, 1); };
    EXPECT_LE(growth(few.erase.eraseVisits, many.erase.eraseVisits), kMaxGrowth)
        << few.erase.eraseVisits << " against " << many.erase.eraseVisits << " objects looked at";
    EXPECT_LE(growth(few.erase.placesMoved, many.erase.placesMoved), kMaxGrowth)
        << few.erase.placesMoved << " against " << many.erase.placesMoved << " places renumbered";
    EXPECT_LE(growth(few.redo.eraseVisits, many.redo.eraseVisits), kMaxGrowth)
        << few.redo.eraseVisits << " against " << many.redo.eraseVisits << " objects looked at by the redo";
    EXPECT_LE(growth(few.redo.placesMoved, many.redo.placesMoved), kMaxGrowth)
        << few.redo.placesMoved << " against " << many.redo.placesMoved << " places renumbered by the redo";
}

INSTANTIATE_TEST_SUITE_P(Scenes, EraseScaling, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace planora
