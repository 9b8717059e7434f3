// The object pointer list: duplicates, backup, the number text and its resolution, the
// reorderings and the dependency sort with its cycle guard.
#include "model/GeoObjListe.h"
#include "model/ObjPtrList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace planora;

class Item : public TGeoObj {
    PLANORA_CLASS(Item, TGeoObj)
public:
    void UpdateParams() override {}
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    QString GetDefaultName() override { return GetUniqueName(QStringLiteral("I")); }
};
class TGPoint : public Item {
    PLANORA_CLASS(TGPoint, Item)
};
class TGLine : public Item {
    PLANORA_CLASS(TGLine, Item)
};
class TGName : public Item {
    PLANORA_CLASS(TGName, Item)
};

template <class T = Item>
std::unique_ptr<T> Make(int num, std::initializer_list<TGeoObj*> parents = {})
{
    auto obj = std::make_unique<T>();
    obj->Init(nullptr, true);
    obj->PatchGeoNum(num);
    for (TGeoObj* p : parents)
        obj->BecomesChildOf(p);
    return obj;
}

std::vector<TGeoObj*> Items(const TObjPtrList& l)
{
    std::vector<TGeoObj*> v;
    for (int i = 0; i < l.Count(); ++i)
        v.push_back(l[i]);
    return v;
}

TEST(ObjPtrList, DuplicatesAndBackup)
{
    auto a = Make(1), b = Make(2);
    TObjPtrList unique;
    EXPECT_EQ(unique.Add(a.get()), 0);
    EXPECT_EQ(unique.Add(a.get()), -1);
    unique.Insert(0, a.get());
    EXPECT_EQ(unique.Count(), 1);
    TObjPtrList dup(true);
    dup.Add(a.get());
    EXPECT_EQ(dup.Add(a.get()), 1);
    EXPECT_EQ(dup.Count(), 2);

    unique.Add(b.get());
    unique.SaveState();
    unique.Clear();
    unique.RestoreState();
    EXPECT_EQ(Items(unique), (std::vector<TGeoObj*>{a.get(), b.get()}));
}

// Objects and unresolved numbers side by side, as the list grows past the few items it keeps in
// place and shrinks again: every operation is checked against a plain model of (object, number).
TEST(ObjPtrList, ObjectsAndNumbersThroughGrowthAndShrinking)
{
    std::vector<std::unique_ptr<Item>> objs;
    for (int i = 1; i <= 6; ++i)
        objs.push_back(Make(100 + i));
    using Slot = std::pair<TGeoObj*, int>;   // (object, number of an unresolved item)
    std::vector<Slot> model;
    TObjPtrList l;
    auto expectModel = [&](const char* step) {
        ASSERT_EQ(l.Count(), static_cast<int>(model.size())) << step;
        for (int i = 0; i < l.Count(); ++i) {
            const Slot& m = model[static_cast<size_t>(i)];
            EXPECT_EQ(l[i], m.first) << step << " at " << i;
            EXPECT_EQ(l.IsNumber(i), m.first == nullptr) << step << " at " << i;
            EXPECT_EQ(l.SafeGetGeoNum(i), m.first ? m.first->GeoNum() : m.second) << step << " at " << i;
        }
    };
    for (const int num : {INT_MIN, -1, 0, INT_MAX}) {
        EXPECT_GE(l.AddNum(num), 0);
        model.push_back({nullptr, num});
    }
    EXPECT_EQ(l.AddNum(-1), -1);   // a present number is refused too
    for (int i = 0; i < 3; ++i) {
        l.Add(objs[static_cast<size_t>(i)].get());
        model.push_back({objs[static_cast<size_t>(i)].get(), 0});
    }
    expectModel("appended");
    l.Insert(1, objs[3].get());
    model.insert(model.begin() + 1, Slot{objs[3].get(), 0});
    l.Move(0, 7);
    std::rotate(model.begin(), model.begin() + 1, model.begin() + 8);
    l.Put(2, objs[4].get());
    model[2] = {objs[4].get(), 0};
    expectModel("inserted, moved, replaced");

    l.SaveState();
    TObjPtrList copy(l);
    l.RemoveAll(objs[4].get());
    l.Delete(0);
    l.Delete(l.Count() - 1);
    const std::vector<Slot> saved = model;
    std::erase_if(model, [&](const Slot& m) { return m.first == objs[4].get(); });
    model.erase(model.begin());
    model.pop_back();
    expectModel("removed");
    while (l.Count() > 1) {
        l.Delete(0);
        model.erase(model.begin());
    }
    expectModel("shrunk to one");
    l.Add(objs[5].get());
    model.push_back({objs[5].get(), 0});
    expectModel("grown again");

    // The copy kept both the items and the backup of the moment it was made.
    copy.Clear();
    copy.RestoreState();
    l = copy;
    model = saved;
    expectModel("restored copy");
    TObjPtrList never;
    never.AddNum(5);
    never.RestoreState();   // nothing saved: an empty backup
    EXPECT_TRUE(never.IsEmpty());
}

// Copy and move assignment between lists kept in place (up to three items) and lists on the heap,
// in every combination: the target holds the source's items and nothing of its own, a moved-from
// list is empty and usable, and (under the leak sanitizer) no buffer of the target is lost.
TEST(ObjPtrList, AssignmentBetweenSmallAndLargeLists)
{
    std::vector<std::unique_ptr<Item>> objs;
    for (int i = 1; i <= 12; ++i)
        objs.push_back(Make(i));
    auto filled = [&objs](int n, int from, bool numbers) {
        TObjPtrList l;
        for (int i = 0; i < n; ++i)
            if (numbers && i % 2 == 1)
                l.AddNum(500 + i);
            else
                l.Add(objs[static_cast<size_t>(from + i)].get());
        return l;
    };
    for (const bool move : {false, true})
        for (const int targetSize : {0, 2, 3, 6})
            for (const int sourceSize : {0, 1, 3, 6}) {
                SCOPED_TRACE(testing::Message() << (move ? "move " : "copy ") << sourceSize << " onto " << targetSize);
                TObjPtrList target = filled(targetSize, 6, false);
                TObjPtrList source = filled(sourceSize, 0, true);
                source.SaveState();
                const TObjPtrList expected = source;
                if (move)
                    target = std::move(source);
                else
                    target = source;
                ASSERT_EQ(target.Count(), expected.Count());
                for (int i = 0; i < expected.Count(); ++i)
                    EXPECT_EQ(target.SafeGetGeoNum(i), expected.SafeGetGeoNum(i));
                EXPECT_EQ(source.Count(), move ? 0 : expected.Count());
                source.Add(objs[11].get());
                EXPECT_EQ(source.Last(), objs[11].get());
                target.Clear();
                target.RestoreState();   // the backup came along
                EXPECT_EQ(target.GetGeoNumString(), expected.GetGeoNumString());
            }
    TObjPtrList self = filled(6, 0, false);
    const TObjPtrList& alias = self;
    self = alias;
    EXPECT_EQ(self.Count(), 6);
}

TEST(ObjPtrList, NumberText)
{
    auto a = Make(12), b = Make(7), c = Make(30);
    TObjPtrList l;
    EXPECT_EQ(l.GetGeoNumString(), QString());
    l.Add(a.get());
    EXPECT_EQ(l.GetGeoNumString(), QStringLiteral("12"));
    l.Add(b.get());
    l.Add(c.get());
    EXPECT_EQ(l.GetGeoNumString(), QStringLiteral("12;7;30"));

    struct Case {
        const char* text;
        QString numbers;
        int skipped;
    };
    for (const Case& k : {Case{"1; 2;x3", "1;2;3", 0}, Case{"", "", 0}, Case{"4;", "4", 0},
                          // signed and empty fields are invalid: skipped, never read as a number
                          Case{"-4", "", 1}, Case{"5;+6;7", "5;7", 1}, Case{"1;;2", "1;2", 1},
                          Case{";3", "3", 1}, Case{"99999999999;8", "8", 1}, Case{"0;5", "5", 1},
                          Case{"3\n;\t4\r", "3;4", 0}, Case{"2147483647;2147483648", "2147483647", 1},
                          Case{"9;9;10", "9;10", 0}}) {
        // The element text of a file (plain form read straight from the bytes) gives the same.
        for (const bool fromElement : {false, true}) {
            TObjPtrList n;
            QStringList log;
            const int skipped = fromElement ? n.SetGeoNumText(k.text, &log)
                                            : n.SetGeoNumString(QString::fromLatin1(k.text), &log);
            EXPECT_EQ(skipped, k.skipped) << k.text << fromElement;
            EXPECT_EQ(n.GetGeoNumString(), k.numbers) << k.text << fromElement;
            EXPECT_EQ(log.size(), k.skipped) << k.text << fromElement;
            for (int i = 0; i < n.Count(); ++i)
                EXPECT_TRUE(n.IsNumber(i));
        }
    }
}

TEST(ObjPtrList, ResolveAgainstTheDrawing)
{
    TGeoObjListe list(nullptr, nullptr, TRect{0, 0, 100, 100});
    TGeoObj* a = list.AppendLoaded(Make(3));
    TGeoObj* b = list.AppendLoaded(Make(5));
    auto stranger = Make(9);
    TObjPtrList l;
    l.SetGeoNumString(QStringLiteral("5;4;3"));
    l.Add(a);
    l.Add(stranger.get());
    l.ResolveGeoNums(list);
    EXPECT_EQ(Items(l), (std::vector<TGeoObj*>{b, a}));   // 4 has no object; a was there already
    EXPECT_EQ(l.SafeGetGeoNum(0), 5);
}

// A member's lists and the drag list count their searches in the tally of the drawing they live
// in, never in one found through the object they are asked about: they compare pointers and
// nothing more, so that asking about a freed object reads nothing of it.
TEST(ObjPtrList, SearchesCountInTheDrawingTheListLivesIn)
{
    TGeoObjListe home(nullptr, nullptr, TRect{0, 0, 100, 100});
    TGeoObjListe other(nullptr, nullptr, TRect{0, 0, 100, 100});
    TGeoObj* a = home.AppendLoaded(Make(1));
    TGeoObj* child = home.AppendLoaded(Make(2, {a}));
    TGeoObj* foreign = other.AppendLoaded(Make(1));
    auto loose = Make(3);
    home.DragList.Add(child);
    const struct {
        const char* what;
        const TGeoObj* asked;
    } cases[] = {{"an object of no drawing", loose.get()}, {"another drawing's object", foreign}, {"a member", a}};
    for (const auto& c : cases)
        for (const TObjPtrList* l : {&a->Children, &child->Parent, &home.DragList}) {
            home.WorkTally().Reset();
            other.WorkTally().Reset();
            (void)l->Contains(c.asked);
            EXPECT_GT(home.WorkTally().listItemsSearched, 0) << c.what;
            EXPECT_EQ(other.WorkTally().listItemsSearched, 0) << c.what;
        }
}

// Long lists (an object with very many parents or friends) read and resolve with the same rules
// as short ones: a repeated number is dropped on reading, and on resolution a number without
// object or naming an object the list holds already goes.
TEST(ObjPtrList, LongListsReadAndResolveLikeShortOnes)
{
    TGeoObjListe list(nullptr, nullptr, TRect{0, 0, 100, 100});
    for (int num = 1; num <= 60; num += 2)
        list.AppendLoaded(Make(num));   // odd numbers have objects
    for (const int length : {5, 16, 17, 90}) {
        SCOPED_TRACE(length);
        QString text;
        std::vector<int> numbers;   // as written, repeats included
        for (int i = 0; i < length; ++i) {
            const int num = 1 + (i * 7) % 45;
            numbers.push_back(num);
            text += (i > 0 ? QStringLiteral(";") : QString()) + QString::number(num);
        }
        std::vector<int> read;   // first occurrences
        for (const int num : numbers)
            if (std::find(read.begin(), read.end(), num) == read.end())
                read.push_back(num);
        TObjPtrList fromText, fromElement;
        fromText.SetGeoNumString(text);
        fromElement.SetGeoNumText(text.toStdString());
        for (const TObjPtrList* l : {&fromText, &fromElement}) {
            ASSERT_EQ(l->Count(), static_cast<int>(read.size()));
            for (int i = 0; i < l->Count(); ++i)
                EXPECT_EQ(l->SafeGetGeoNum(i), read[static_cast<size_t>(i)]);
        }
        // One object is there already, at the front, and also named by a number.
        TGeoObj* present = list.GetObj(read.back() % 2 == 1 ? read.back() : 1);
        TObjPtrList l;
        l.Add(present);
        l.SetGeoNumText(text.toStdString());
        std::vector<TGeoObj*> expected{present};
        for (const int num : read)
            if (TGeoObj* o = list.GetObj(num); o && o != present)
                expected.push_back(o);
        l.ResolveGeoNums(list);
        EXPECT_EQ(Items(l), expected);
    }
}

TEST(ObjPtrList, Reorderings)
{
    auto f1 = Make<TGPoint>(1), f2 = Make<TGPoint>(2), f3 = Make<TGPoint>(3);
    auto x = Make<TGLine>(4);
    auto y = Make<TGPoint>(5, {x.get()});
    TObjPtrList l;
    for (TGeoObj* o : std::initializer_list<TGeoObj*>{f1.get(), x.get(), f2.get(), y.get(), f3.get()})
        l.Add(o);
    l.BringFreePointsToListStart();
    EXPECT_EQ(Items(l), (std::vector<TGeoObj*>{f2.get(), f3.get(), f1.get(), x.get(), y.get()}));

    auto n1 = Make<TGName>(6), n2 = Make<TGName>(7);
    TObjPtrList m;
    for (TGeoObj* o : std::initializer_list<TGeoObj*>{n1.get(), x.get(), n2.get(), f1.get()})
        m.Add(o);
    m.BringNameObjToListStart();
    EXPECT_EQ(m[0], n2.get());
    EXPECT_EQ(m[1], n1.get());
}

TEST(ObjPtrList, SortByDependencies)
{
    auto A = Make(1), B = Make(2, {A.get()}), C = Make(3, {A.get(), B.get()});
    TObjPtrList l;
    for (TGeoObj* o : {C.get(), A.get(), B.get()})
        l.Add(o);
    EXPECT_TRUE(l.SortByDependencies());
    EXPECT_EQ(Items(l), (std::vector<TGeoObj*>{A.get(), B.get(), C.get()}));

    // A reversed chain comes out in order.
    std::vector<std::unique_ptr<Item>> chain;
    chain.push_back(Make(10));
    for (int i = 1; i < 200; ++i)
        chain.push_back(Make(10 + i, {chain.back().get()}));
    TObjPtrList r;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        r.Add(it->get());
    EXPECT_TRUE(r.SortByDependencies());
    for (int i = 0; i < r.Count(); ++i)
        EXPECT_EQ(r[i], chain[i].get());
    // Objects that wait for the same parent follow it in the order they had.
    auto X = Make(20), C1 = Make(21, {X.get()}), C2 = Make(22, {X.get()}), Y = Make(23);
    TObjPtrList w;
    for (TGeoObj* o : {C1.get(), Y.get(), C2.get(), X.get()})
        w.Add(o);
    EXPECT_TRUE(w.SortByDependencies());
    EXPECT_EQ(Items(w), (std::vector<TGeoObj*>{Y.get(), X.get(), C1.get(), C2.get()}));
}

TEST(ObjPtrList, LongListsFindTheirItemsAfterEveryChange)
{
    // Past a few dozen items the list finds objects through an index; after each kind of change
    // it answers as a search item by item does.
    std::vector<std::unique_ptr<Item>> objs;
    for (int i = 0; i < 120; ++i)
        objs.push_back(Make(i + 1));
    auto obj = [&objs](int i) { return objs[static_cast<size_t>(i)].get(); };
    TObjPtrList l;
    auto expectFound = [&](const char* after) {
        for (int i = 0; i < 120; ++i) {
            int at = -1;
            for (int k = 0; k < l.Count() && at < 0; ++k)
                if (l[k] == obj(i))
                    at = k;
            EXPECT_EQ(l.IndexOf(obj(i)), at) << after << ", object " << i;
        }
    };
    for (int i = 0; i < 100; ++i)
        l.Add(obj(i));
    EXPECT_EQ(l.Add(obj(7)), -1);
    expectFound("appending");
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"AppendNew", [&] { l.AppendNew(obj(100)); }},
        {"AddNum", [&] { l.AddNum(5000); }},
        {"Insert", [&] { l.Insert(3, obj(101)); }},
        {"Insert at the end", [&] { l.Insert(l.Count(), obj(102)); }},
        {"Delete", [&] { l.Delete(10); }},
        {"Put", [&] { l.Put(20, obj(103)); }},
        {"Move", [&] { l.Move(30, 2); }},
        {"RemoveAll", [&] { l.RemoveAll(obj(50)); }},
        {"RemoveIf", [&] { l.RemoveIf([&](const TGeoObj* o) { return o == obj(60) || o == obj(61); }); }},
        {"SaveState", [&] { l.SaveState(); l.Delete(0); }},
        {"RestoreState", [&] { l.RestoreState(); }},
        {"copy", [&] { const TObjPtrList copy(l); l = copy; }},
        {"SortByDependencies", [&] { l.SortByDependencies(); }},
        {"Clear and refill", [&] { l.Clear(); for (int i = 119; i >= 0; --i) l.Add(obj(i)); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        expectFound(what);
        l.Add(obj(104));   // the next change starts from a list searched once
    }
}

TEST(ObjPtrList, SortEndsOnAParentCycle)
{
    // A damaged file can declare P -> Q -> R -> P.
    auto X = Make(1), P = Make(2, {X.get()}), Q = Make(3, {P.get()}), R = Make(4, {Q.get()});
    P->BecomesChildOf(R.get());
    TObjPtrList l;
    for (TGeoObj* o : {R.get(), Q.get(), P.get(), X.get()})
        l.Add(o);
    std::vector<TGeoObj*> cycle;
    EXPECT_FALSE(l.SortByDependencies(&cycle));
    std::sort(cycle.begin(), cycle.end());
    std::vector<TGeoObj*> expected{P.get(), Q.get(), R.get()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(cycle, expected);
    EXPECT_EQ(l.Count(), 4);
    P->Stops2BeChildOf(R.get());
}

TEST(ObjPtrList, Pairs)
{
    int p = 0, q = 0, r = 0;
    EXPECT_TRUE(IsSameUnorderedPair(&p, &q, &q, &p));
    EXPECT_TRUE(IsSameUnorderedPair(&p, &q, &p, &q));
    EXPECT_FALSE(IsSameUnorderedPair(&p, &q, &p, &r));
    auto a = Make<TGPoint>(1), b = Make<TGPoint>(2);
    auto g = Make<TGLine>(3);
    TObjPtrList l;
    l.Add(a.get());
    EXPECT_FALSE(FirstTwoOfSameKind(l));
    l.Add(b.get());
    EXPECT_TRUE(FirstTwoOfSameKind(l));
    l.Insert(1, g.get());
    EXPECT_FALSE(FirstTwoOfSameKind(l));
}

} // namespace
