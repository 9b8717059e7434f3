// Starting a drag and hanging objects on one object do work in proportion to the objects: the
// steps per object that the drawing counts (objects visited, links followed, list items searched
// or shifted) for many dependants stay those for a twentieth of them, where a search of the whole
// list per object makes them twenty times as many.
#include "ModelTestClasses.h"
#include "support_main/WorkGrowth.h"

#include <vector>

namespace modeltest {

namespace {

using planora::test::ExpectLinearWork;
using planora::test::WorkOf;

template <class T>
T* Append(TGeoObjListe& list, std::initializer_list<TGeoObj*> parents)
{
    auto obj = std::make_unique<T>();
    obj->Init(&list, true, parents);
    return static_cast<T*>(list.AppendLoaded(std::move(obj)));
}

constexpr int kFew = 1000;
constexpr int kMany = 20000;
// What collecting the dependants counts: the walk over them and the sort of the drag list.
constexpr std::initializer_list<planora::test::TWorkCount> kWalk = {&TWorkTally::objectsVisited,
                                                                    &TWorkTally::linksFollowed};

} // namespace

class DragScaling : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        AddCoordSystem(*list, true);
    }
    // The work of starting the drag of dragged, which has dependants dependants.
    TWorkTally DragStartWork(TGeoObj* dragged, int dependants)
    {
        const TWorkTally work = WorkOf(list->WorkTally(), [&] { list->FillDragList(dragged); });
        EXPECT_EQ(list->DragList.Count(), dependants + 1);
        EXPECT_GE(work.objectsVisited, dependants + 1) << "the walk over the dependants is counted";
        list->ResetDragList(true);
        return work;
    }
};

TEST_F(DragScaling, AChainOfMidpointsIsCollectedInLinearTime)
{
    TGeoObj* a = Append<TGPoint>(*list, {});
    TGeoObj* b = Append<TGPoint>(*list, {});
    std::vector<TGeoObj*> chain{a, b};
    for (int i = 0; i < kMany; ++i)
        chain.push_back(Append<TGMiddlePt>(*list, {chain[chain.size() - 1], chain[chain.size() - 2]}));
    // From the root every midpoint depends on it; from the far end only the last thousand.
    const TWorkTally many = DragStartWork(a, kMany);
    const TWorkTally few = DragStartWork(chain[chain.size() - kFew - 1], kFew);
    ExpectLinearWork(few, kFew, many, kMany, "dependant", kWalk);
    // The list stays in dependency order: each midpoint behind both of its parents.
    list->FillDragList(a);
    for (int i = 2; i < static_cast<int>(chain.size()); i += 997)
        EXPECT_EQ(list->DragList[i - 1], chain[static_cast<size_t>(i)]);
    list->ResetDragList(true);
}

TEST_F(DragScaling, ManyChildrenOfOneObjectAreLinkedAndCollectedInLinearTime)
{
    // Two fans: lines through one point and an end point each.
    auto fan = [this](int n, TWorkTally& linking) {
        TGeoObj* root = Append<TGPoint>(*list, {});
        std::vector<TGeoObj*> ends;
        for (int i = 0; i < n; ++i)
            ends.push_back(Append<TGPoint>(*list, {}));
        linking = WorkOf(list->WorkTally(), [&] {
            for (TGeoObj* Q : ends)
                Append<TGLine>(*list, {root, Q});
        });
        EXPECT_GE(linking.listItemsSearched, n) << "each link looks for the line among the children";
        return root;
    };
    TWorkTally linkFew, linkMany;
    TGeoObj* small = fan(kFew, linkFew);
    TGeoObj* large = fan(kMany, linkMany);
    EXPECT_EQ(large->Children.Count(), kMany);
    ExpectLinearWork(linkFew, kFew, linkMany, kMany, "child linked", {&TWorkTally::listItemsSearched});
    const TWorkTally few = DragStartWork(small, kFew);
    const TWorkTally many = DragStartWork(large, kMany);
    ExpectLinearWork(few, kFew, many, kMany, "dependant", kWalk);
    // Taking a child off and on again finds it (the list's index follows the change).
    TGeoObj* line = large->Children[kMany / 2];
    line->Stops2BeChildOf(large);
    EXPECT_FALSE(large->Children.Contains(line));
    line->BecomesChildOf(large);
    EXPECT_EQ(large->Children.IndexOf(line), kMany - 1);
}

} // namespace modeltest
