#include "files/LegacyConversions.h"

#include "constructions/GDoubleIntersection.h"
#include "math/TermNode.h"
#include "math/TermTree.h"
#include "model/GeoObjListe.h"
#include "model/ObjCast.h"
#include "primitives/GIntersection.h"
#include "primitives/GSegment.h"
#include "primitives/GTermLine.h"

#include <cassert>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace planora {

namespace {

std::vector<TGeoObj*> ChildrenOf(const TGeoObj* GO)
{
    std::vector<TGeoObj*> kids;
    for (int i = 0; i < GO->Children.Count(); ++i)
        if (TGeoObj* c = GO->Children[i])
            kids.push_back(c);
    return kids;
}

// child's link to from becomes a link to to in the same place among its parents, so that the
// parents keep their roles (centre and rim, start and end). A child that has to already only
// loses from.
void HandOver(TGeoObj* child, TGeoObj* from, TGeoObj* to)
{
    const int at = child->Parent.IndexOf(from);
    child->Stops2BeChildOf(from);
    if (at < 0 || to == nullptr || to == child || child->Parent.Contains(to))
        return;
    child->Parent.Insert(at, to);
    to->Children.Add(child);
}

bool IsSecondPoint(const TGeoObj* GO) { return GO->IsExactly<TGSecondPt>(); }

TGDoublePt* DoublePointOf(const TGeoObj* second)
{
    TGeoObj* first = second->Parent.Count() > 0 ? second->Parent[0] : nullptr;
    return AsA<TGDoublePt>(first);
}

// The second point gives way to the common point C.
void ReplaceSecondPoint(TGeoObjListe& D, TGeoObj* S, TGeoObj* C)
{
    TGeoObj* label = nullptr;
    if (S->HasNameObj(label) && label)
        label->WriteShowsAlways(false);
    for (TGeoObj* kid : ChildrenOf(S)) {
        if (kid->IsExactly<TGPoint>())
            kid->Stops2BeChildOf(S);
        else
            HandOver(kid, S, C);
        if (kid->IsA<TGFixLine>())
            static_cast<TGFixLine*>(kid)->AdjustFriendlyLinks();
    }
    D.FreeObject(S);
    D.UpdateAllDescendentsOf(C);
}

// The object numbers a measurement node of an old term lacks, from the object it names.
bool MeasuredPoints(const TGeoObjListe& D, const TKnoten& node, int (&nums)[4])
{
    const double v = node.right_ch->value();
    const TGeoObj* m = std::isfinite(v) && std::abs(v) < 32768.0 ? D.GetObj(int(v)) : nullptr;
    if (m == nullptr)
        return false;
    const TGeoObj* owner = m;
    int count = 2;
    if (node.token == tkAngleWidth) {
        owner = m->Parent.Count() > 0 ? m->Parent[0] : nullptr;
        count = 3;
    }
    if (owner == nullptr || owner->Parent.Count() < count)
        return false;
    for (int i = 0; i < count; ++i)
        nums[i] = owner->Parent[i]->GeoNum();
    return true;
}

// True when a node changed.
bool CompleteMeasurementNodes(const TGeoObjListe& D, TKnoten* n, int depth = 0)
{
    // Old terms hold plain nodes only; an if or comparison node keeps other objects below it.
    if (n == nullptr || n->token == tkIf || n->HoldsTerms() || depth > 500)
        return false;
    bool changed = false;
    if ((n->token == tkDist || n->token == tkAngleWidth) && n->right_ch && n->right_ch->right_ch == nullptr) {
        int nums[4] = {0, 0, 0, 0};
        if (MeasuredPoints(D, *n, nums)) {
            n->right_ch->right_ch = TKnoten::Init4Int(tkNumber, nums[0], nums[1], nums[2], nums[3]);
            changed = true;
        }
    }
    const bool left = CompleteMeasurementNodes(D, n->left_ch, depth + 1);
    const bool right = CompleteMeasurementNodes(D, n->right_ch, depth + 1);
    return changed || left || right;
}

void CompleteTerm(const TGeoObjListe& D, TTBaum& term)
{
    if (CompleteMeasurementNodes(D, term.baum))
        term.TreeChanged();
}

// fresh, not yet a member of the drawing, stands in for the old point Q, which goes to gone:
// it takes Q's number, name and looks before it joins, so that no two members share a number and
// nothing is painted; Q keeps a number that names nothing until it is freed, unseen.
TGIntersectPt* TakeOver(TGeoObjListe& D, std::unique_ptr<TGIntersectPt> fresh, TGPoint* Q, std::vector<TGeoObj*>& gone)
{
    fresh->PatchDataFrom(Q);
    gone.push_back(Q);
    Q->PatchGeoNum(-int(gone.size()));
    Q->PatchStatus(Q->Status() & ~gsShowBits);   // the view is drawn after reading
    auto* P = static_cast<TGIntersectPt*>(D.AppendLoaded(std::move(fresh)));
    P->UpdateParams();
    return P;
}

// The replaced points go to gone: the caller frees them all in one sweep over the drawing. False
// when the double point was of no use (no children, not shown) and only goes.
// The new objects' list places: the helper and the first point stand where the double point stood,
// the second point where the old second point stood.
bool ConvertDoublePoint(TGeoObjListe& D, TGDoublePt* dp, std::vector<TGeoObj*>& gone, TListPlaces& places)
{
    if (dp->Parent.Count() < 2 || (dp->Children.IsEmpty() && !dp->ShowsAlways())) {
        dp->PatchStatus(dp->Status() & ~gsShowBits);
        gone.push_back(dp);
        return false;
    }
    TGeoObj* p0 = dp->Parent[0];
    TGeoObj* p1 = dp->Parent[1];
    while (!dp->Parent.IsEmpty())
        dp->Stops2BeChildOf(dp->Parent[0]);
    dp->Parent.Clear();
    auto helper = std::make_unique<TGDoubleIntersection>();
    helper->Init(&D, p0, p1, false);
    auto* H = static_cast<TGDoubleIntersection*>(D.AppendLoaded(std::move(helper)));
    auto fresh0 = NewGeoObj<TGIntersectPt>(&D, H, 0, dp->ShowsAlways());
    TGeoObj* S = nullptr;
    for (TGeoObj* kid : ChildrenOf(dp))
        if (IsSecondPoint(kid)) {
            if (S == nullptr)
                S = kid;
            kid->Stops2BeChildOf(dp);
        }
    if (S)
        H->StoreOldPoints(dp->X, dp->Y, S->X, S->Y, true, true);
    else
        H->StoreOldPoints(dp->X, dp->Y, -12345, -12345, true, false);
    for (TGeoObj* kid : ChildrenOf(dp))
        HandOver(kid, dp, fresh0.get());
    TGIntersectPt* P0 = TakeOver(D, std::move(fresh0), dp, gone);
    if (S) {
        auto fresh1 = NewGeoObj<TGIntersectPt>(&D, H, 1, S->ShowsAlways());
        for (TGeoObj* kid : ChildrenOf(S))
            HandOver(kid, S, fresh1.get());
        places[S] = {TakeOver(D, std::move(fresh1), static_cast<TGPoint*>(S), gone)};
    }
    places[dp] = {H, P0};
    return true;
}

} // namespace

void PlaceInOrder(TGeoObjListe& D, const TListPlaces& places)
{
    std::unordered_set<const TGeoObj*> placed;
    for (const auto& [at, objs] : places)
        placed.insert(objs.begin(), objs.end());
    std::vector<TGeoObj*> order, displaced;
    order.reserve(size_t(D.Count()));
    for (int i = 0; i < D.Count(); ++i) {
        TGeoObj* GO = D.Items(i);
        const auto it = places.find(GO);
        if (it != places.end()) {
            order.insert(order.end(), it->second.begin(), it->second.end());
            if (placed.count(GO) == 0)
                displaced.push_back(GO);
        } else if (placed.count(GO) == 0) {
            order.push_back(GO);
        }
    }
    order.insert(order.end(), displaced.begin(), displaced.end());
    [[maybe_unused]] const bool reordered = D.ReorderObjects(order);
    assert(reordered);
}

int DropBrokenDoublePoints(TGeoObjListe& D)
{
    std::vector<TGeoObj*> broken;
    for (int i = 0; i < D.Count(); ++i) {
        TGeoObj* GO = D.Items(i);
        if ((GO->IsA<TGDoublePt>() && GO->Parent.Count() < 2) || (IsSecondPoint(GO) && DoublePointOf(GO) == nullptr))
            broken.push_back(GO);
    }
    if (!broken.empty()) {
        D.FreeObjects(broken);
        D.LastValidObjIndex = D.Count() - 1;
    }
    return int(broken.size());
}

void ReplaceSecondPointsByCommonPoints(TGeoObjListe& D)
{
    std::vector<TGeoObj*> seconds;
    for (int i = 0; i < D.Count(); ++i)
        if (TGeoObj* GO = D.Items(i); IsSecondPoint(GO)) {
            const TGDoublePt* dp = DoublePointOf(GO);
            if (dp && dp->CommonPoint())
                seconds.push_back(GO);
        }
    for (TGeoObj* S : seconds) {
        if (!D.IsMember(S))   // gone with an earlier one
            continue;
        const TGDoublePt* dp = DoublePointOf(S);
        TGeoObj* C = dp ? dp->CommonPoint() : nullptr;
        // A damaged file may make the second point its own common point, or an ancestor of it:
        // it would be freed with the point it gives way to.
        if (C && C != S && !S->IsAncestorOf(C))
            ReplaceSecondPoint(D, S, C);
    }
    D.LastValidObjIndex = D.Count() - 1;
    D.InitCoordSys(D.WindowOrigin().x, D.WindowOrigin().y, D.WindowRect(), -1, true);
}

void CompleteMeasurementTerms(TGeoObjListe& D)
{
    for (int i = 0; i < D.Count(); ++i) {
        TGeoObj* GO = D.Items(i);
        if (GO->IsA<TGXCircle>())
            CompleteTerm(D, static_cast<TGXCircle*>(GO)->RTerm().Term());
        else if (GO->IsA<TGXLine>())
            CompleteTerm(D, static_cast<TGXLine*>(GO)->WTerm().Term());
    }
}

void ConvertDoublePoints(TGeoObjListe& D)
{
    std::vector<TGDoublePt*> points;
    for (int i = 0; i <= D.LastValidObjIndex && i < D.Count(); ++i)
        if (D.Items(i)->IsA<TGDoublePt>())
            points.push_back(static_cast<TGDoublePt*>(D.Items(i)));
    std::vector<TGeoObj*> gone;
    TListPlaces places;
    bool unused = false;
    for (TGDoublePt* dp : points)
        unused = !ConvertDoublePoint(D, dp, gone, places) || unused;
    if (!places.empty())
        PlaceInOrder(D, places);
    if (gone.empty())
        return;
    D.FreeObjects(gone);
    D.LastValidObjIndex = D.Count() - 1;
    if (unused)   // with the redo history, as deleting it in the editor would
        D.KillInvalidObjects();
}

} // namespace planora
