// Deleting an object with its dependants, erasing many objects one by one, bringing them back one
// by one and freeing many objects at once do work in proportion to what they touch: the counts of
// objects looked at and of list places renumbered grow with the size of the scene, not with its
// square.
#include "constructions/Placeholder.h"
#include "files/DrawingXml.h"
#include "files/FileIO.h"
#include "mainwin/shared/EngineStartup.h"
#include "model/GTermObj.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "primitives/GTermPoint.h"
#include "support/GlobVars.h"
#include "support_main/WorkGrowth.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace planora {
namespace {

using planora::test::ExpectLinearWork;

constexpr int kFew = 300;
constexpr int kMany = 10 * kFew;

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
    // The deletion walks the tree and moves it behind the valid part; the redo checks each name
    // it gives back.
    ExpectLinearWork(few.erase, kFew, many.erase, kMany, "scene step",
                     {&TWorkTally::objectsVisited, &TWorkTally::linksFollowed, &TWorkTally::listItemsShifted});
    ExpectLinearWork(few.redo, kFew, many.redo, kMany, "scene step by the redo", {&TWorkTally::listItemsSearched});
}

INSTANTIATE_TEST_SUITE_P(Scenes, EraseScaling, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

// A drawing read with many faulty terms (as the refused terms of cycles are), each beside a point:
// the reader's clean-up frees them all in one sweep, however many there are and wherever they stand.
class FreeScaling : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        InitEngine();
    }
    static TWorkTally FaultyTermsFreed(int n)
    {
        TGeoObjListe list(nullptr, nullptr, TRect{0, 0, 400, 300});
        list.InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
        const int coordSys = list.Count();
        std::vector<TGPoint*> points;
        std::vector<TGeoObj*> faulty;
        for (int i = 0; i < n; ++i) {
            list.AppendLoaded(NewGeoObj<TGTermObj>(&list, QStringLiteral("%1+").arg(i), QString(), false, true));
            faulty.push_back(list.Items(list.Count() - 1));
            points.push_back(AppendPoint(list, i % 11, i % 13));
        }
        EXPECT_TRUE(list.Items(coordSys)->HasBuggyTerm());
        list.WorkTally().Reset();
        list.KillBuggyTermObjs(faulty);
        const TWorkTally work = list.WorkTally();
        EXPECT_EQ(list.Count(), coordSys + n);
        EXPECT_EQ(list.LastValidObjIndex, list.Count() - 1);
        for (int i = 0; i < n; i += 97) {
            EXPECT_EQ(list.IndexOf(points[static_cast<size_t>(i)]), coordSys + i);
            EXPECT_EQ(list.GetObj(points[static_cast<size_t>(i)]->GeoNum()), points[static_cast<size_t>(i)]);
        }
        EXPECT_TRUE(list.CheckLinks().isEmpty());
        return work;
    }
};

TEST_F(FreeScaling, ManyFaultyTermsGoInOneSweep)
{
    const TWorkTally few = FaultyTermsFreed(kFew);
    const TWorkTally many = FaultyTermsFreed(kMany);
    ExpectLinearWork(few, kFew, many, kMany, "faulty term", {&TWorkTally::objectsVisited, &TWorkTally::listItemsShifted});
}

// Free points erased one by one from the front of the valid part, as the delete command erases a
// selection, and the undo area read afterwards: every deletion touches its point, not every
// object behind it.
class PointErasing : public FreeScaling {};

TEST_F(PointErasing, OneByOneFromTheFrontCostsWhatEachTouches)
{
    auto erased = [](int n) {
        TGeoObjListe list(nullptr, nullptr, TRect{0, 0, 400, 300});
        list.InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
        const int coordSys = list.Count();
        std::vector<TGPoint*> points;
        for (int i = 0; i < n; ++i)
            points.push_back(AppendPoint(list, i % 11, i % 13));
        list.WorkTally().Reset();
        for (TGPoint* P : points)
            list.InvalidateObject(P);
        // The newest deletion comes back first.
        EXPECT_EQ(list.Items(list.LastValidObjIndex + 1), points.back());
        const TWorkTally work = list.WorkTally();
        EXPECT_EQ(list.LastValidObjIndex, coordSys - 1);
        for (int i = 0; i < n; i += 37)
            EXPECT_EQ(list.IndexOf(points[static_cast<size_t>(i)]), coordSys + n - 1 - i);
        EXPECT_TRUE(list.CheckLinks().isEmpty());
        return work;
    };
    const TWorkTally few = erased(kFew);
    const TWorkTally many = erased(kMany);
    ExpectLinearWork(few, kFew, many, kMany, "point erased", {&TWorkTally::objectsVisited, &TWorkTally::listItemsShifted});
}

// A drawing with many placeholders of elements this version cannot read, each beside a point,
// every other one with a point bound to it and every third with a placeholder hanging on it: they
// all go in one sweep, whatever their number.
TGeoObj* AppendPlaceholder(TGeoObjListe& list, int num)
{
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_child("FutureThing");
    element.append_attribute("id") = num;
    auto U = std::make_unique<TGUnknown>();
    U->CreateFromDomData(&list, element);
    return list.AppendLoaded(std::move(U));
}

TEST_F(FreeScaling, ManyPlaceholdersGoInOneSweep)
{
    auto freed = [](int n) {
        TGeoObjListe list(nullptr, nullptr, TRect{0, 0, 400, 300});
        list.InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
        const int coordSys = list.Count();
        std::vector<TGPoint*> points;
        for (int i = 0; i < n; ++i) {
            TGeoObj* U = AppendPlaceholder(list, 100000 + 2 * i);
            points.push_back(AppendPoint(list, i % 11, i % 13));
            if (i % 2 == 0)
                points.back()->BecomesChildOf(U);
            if (i % 3 == 0)
                AppendPlaceholder(list, 100001 + 2 * i)->BecomesChildOf(U);
        }
        list.WorkTally().Reset();
        EXPECT_EQ(list.KillUnknownObjects(), 2);
        const TWorkTally work = list.WorkTally();
        EXPECT_EQ(list.Count(), coordSys + n);
        for (int i = 0; i < n; i += 97) {
            EXPECT_EQ(list.IndexOf(points[static_cast<size_t>(i)]), coordSys + i);
            EXPECT_TRUE(points[static_cast<size_t>(i)]->Parent.IsEmpty());
        }
        EXPECT_TRUE(list.CheckLinks().isEmpty());
        return work;
    };
    const TWorkTally few = freed(kFew);
    const TWorkTally many = freed(kMany);
    ExpectLinearWork(few, kFew, many, kMany, "placeholder", {&TWorkTally::objectsVisited, &TWorkTally::listItemsShifted});
}

// A read drawing with many loci, each recorded twice: the doubles go together, and finding them
// compares each locus with the few that could equal it, not with every object.
TEST_F(FreeScaling, ManyDoubledLociGoInOneSweep)
{
    auto freed = [](int n) {
        std::unique_ptr<TGeoObjListe> D = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect{0, 0, 400, 300});
        std::unique_ptr<TValTabData> vt;
        const QByteArray doc = drawingxml::DrawingDoc(drawingxml::DriverAndThen([n](QByteArray& objs) {
            for (int i = 0; i < n; ++i) {
                const int id = 10 + 4 * i;
                objs += drawingxml::PointXml(id, 0, 2 + 0.001 * i) +
                        drawingxml::PointXml(id + 1, 0, 0, "9;" + QByteArray::number(id), "MidPoint");
                objs += drawingxml::LocusXml(id + 2, id + 1) + drawingxml::LocusXml(id + 3, id + 1);
            }
        }));
        EXPECT_TRUE(ReadGeoData(doc, D, vt).Succeeded());
        const int before = D->Count();
        D->WorkTally().Reset();
        D->KillLocLineDoubles();
        const TWorkTally work = D->WorkTally();
        EXPECT_EQ(D->Count(), before - n);
        for (int i = 0; i < D->Count(); ++i) {
            if (D->Items(i)->IsKindOf("TGLocLine")) {
                EXPECT_EQ(D->GetObj(D->Items(i)->GeoNum() - 2)->ClassName(), QStringLiteral("TGMiddlePt"));
            }
        }
        EXPECT_TRUE(D->CheckLinks().isEmpty());
        return work;
    };
    const TWorkTally few = freed(kFew);
    const TWorkTally many = freed(kMany);
    ExpectLinearWork(few, kFew, many, kMany, "locus",
                     {&TWorkTally::objectsVisited, &TWorkTally::listItemsShifted, &TWorkTally::mergeCandidates});
}

} // namespace
} // namespace planora
