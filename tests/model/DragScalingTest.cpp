// Starting a drag and hanging objects on one object take time in proportion to the objects: the
// time per object for many dependants stays near that for a fiftieth of them (a search of the
// whole list per object makes it many times as much; caches alone a few times).
#include "ModelTestClasses.h"
#include "support_main/Stopwatch.h"

#include <vector>

namespace modeltest {

namespace {

using planora::test::Fastest;
using planora::test::Seconds;

template <class T>
T* Append(TGeoObjListe& list, std::initializer_list<TGeoObj*> parents)
{
    auto obj = std::make_unique<T>();
    obj->Init(&list, true, parents);
    return static_cast<T*>(list.AppendLoaded(std::move(obj)));
}

constexpr int kFew = 2000;
constexpr int kMany = 100000;
// Linear work gives 1 to 3 (the larger drawing leaves the caches); a search per object 13 and more.
constexpr double kMaxGrowthPerObject = 8.0;

} // namespace

class DragScaling : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        for (int i = 0; i < 5; ++i)
            Append<TGLine>(*list, {});   // in place of the coordinate system
    }
    double TimePerDependant(TGeoObj* dragged, int dependants)
    {
        const double t = Fastest([&] { list->FillDragList(dragged); });
        EXPECT_EQ(list->DragList.Count(), dependants + 1);
        list->ResetDragList(true);
        return t / dependants;
    }
};

TEST_F(DragScaling, AChainOfMidpointsIsCollectedInLinearTime)
{
    TGeoObj* a = Append<TGPoint>(*list, {});
    TGeoObj* b = Append<TGPoint>(*list, {});
    std::vector<TGeoObj*> chain{a, b};
    for (int i = 0; i < kMany; ++i)
        chain.push_back(Append<TGMiddlePt>(*list, {chain[chain.size() - 1], chain[chain.size() - 2]}));
    // From the root every midpoint depends on it; from the far end only the last few thousand.
    const double many = TimePerDependant(a, kMany);
    const double few = TimePerDependant(chain[chain.size() - kFew - 1], kFew);
    EXPECT_LT(many / few, kMaxGrowthPerObject) << many << " s against " << few << " s per dependant";
    // The list stays in dependency order: each midpoint behind both of its parents.
    list->FillDragList(a);
    for (int i = 2; i < static_cast<int>(chain.size()); i += 997)
        EXPECT_EQ(list->DragList[i - 1], chain[static_cast<size_t>(i)]);
    list->ResetDragList(true);
}

TEST_F(DragScaling, ManyChildrenOfOneObjectAreLinkedAndCollectedInLinearTime)
{
    // Two fans: lines through one point and an end point each.
    auto fan = [this](int n, double& linkTime) {
        TGeoObj* root = Append<TGPoint>(*list, {});
        std::vector<TGeoObj*> ends;
        for (int i = 0; i < n; ++i)
            ends.push_back(Append<TGPoint>(*list, {}));
        linkTime = Seconds([&] {
                       for (TGeoObj* Q : ends)
                           Append<TGLine>(*list, {root, Q});
                   }) /
                   n;
        return root;
    };
    double linkFew = 0, linkMany = 0;
    TGeoObj* small = fan(kFew, linkFew);
    TGeoObj* large = fan(kMany, linkMany);
    EXPECT_EQ(large->Children.Count(), kMany);
    EXPECT_LT(linkMany / linkFew, kMaxGrowthPerObject) << "linking one more child";
    const double few = TimePerDependant(small, kFew);
    const double many = TimePerDependant(large, kMany);
    EXPECT_LT(many / few, kMaxGrowthPerObject) << many << " s against " << few << " s per dependant";
    // Taking a child off and on again finds it (the list's index follows the change).
    TGeoObj* line = large->Children[kMany / 2];
    line->Stops2BeChildOf(large);
    EXPECT_FALSE(large->Children.Contains(line));
    line->BecomesChildOf(large);
    EXPECT_EQ(large->Children.IndexOf(line), kMany - 1);
}

} // namespace modeltest
