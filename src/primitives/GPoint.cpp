/*
 * Implements the base point of a drawing: a free point, one bound to a carrier line or curve, or a
 * joint held by sticks of fixed length. UpdateParams drives the recalculation: a free point takes
 * the snapped mouse position while dragged, and one with parents goes through UpdateOnParents,
 * which places it by carrier, by sticks or by both. X and Y are the world position, from which
 * scrx and scry follow; FBoundParam is the place on the carrier and is brought up to date after a
 * move along it. Points joined by a stick are friends on both sides and become parents of one
 * another only for a time, so saving, restoring and loading treat those links apart. Painting uses
 * the screen pair, so erase first, then move, update the screen pair and draw.
 */
#include "primitives/GPoint.h"

#include "math/LineCircle.h"
#include "math/MathBasics.h"
#include "model/DerivedInterfaces.h"
#include "model/GeoObjListe.h"
#include "platform/Errors.h"
#include "platform/LegacyStream.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "primitives/GLine.h"
#include "primitives/GSegment.h"
#include "primitives/PrimitiveTexts.h"
#include "support/DrawPrimitives.h"
#include "support/GlobVars.h"
#include "support/LegacyRecords.h"
#include "support/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_set>

namespace planora {

namespace {
// The far end of a stick seen from P; null when S is no stick with two parents.
TGeoObj* OtherEnd(const TGeoObj* S, const TGeoObj* P)
{
    // Both ends of a stick are its first two parents. P must be one of them: for any other object
    // the first parent comes back. The exact class test keeps classes derived from TGFixLine out
    // of the stick graph.
    if (S == nullptr || !S->IsExactly<TGFixLine>() || S->Parent.Count() < 2)
        return nullptr;
    return S->Parent[0] == P ? S->Parent[1] : S->Parent[0];
}
} // namespace

TGPoint::~TGPoint()
{
    // A flagged point clears the flag on its children and friends; every friend forgets it so
    // that no friends list keeps a freed point.
    if (HasBit(gsFlagged)) {
        TGeoObj::WriteIsFlagged(false);
        for (int i = friends.Count() - 1; i >= 0; --i)
            if (TGeoObj* f = friends[i])
                f->WriteIsFlagged(false);
    }
    for (int i = 0; i < friends.Count(); ++i)
        if (TGeoObj* f = friends[i]; f && f->IsA<TGPoint>())
            static_cast<TGPoint*>(f)->friends.RemoveAll(this);
    friends.Clear();
}

// Reads FQuant for the snapping, so the Init methods set it before they call here. The visible bit
// is set last, when world and screen position are both in place, and the first painting already
// uses them.
void TGPoint::SetWorldPosition(double x, double y, bool iis_visible)
{
    X = RoundToMultiple(x, FQuant);
    Y = RoundToMultiple(y, FQuant);
    if (ObjList)
        ObjList->GetWinCoords(X, Y, scrx, scry);
    if (iis_visible) {
        SetBit(gsShowsAlways, true);
        DrawIt();
    }
}

// iX and iY are window coordinates, converted to world coordinates once the list holds an object.
// With no list or an empty one the numbers are taken as the world position unchanged. The base is
// initialised as invisible, so nothing is painted before the position is known.
void TGPoint::Init(TGeoObjListe* iObjList, double iX, double iY, bool iis_visible)
{
    TGParentObj::Init(iObjList, false);
    FQuant = 0.0;
    SetGraphTools(0, Settings().DefBasePointStyle, 0, clBlack);
    double x = iX, y = iY;
    if (iObjList && iObjList->Count() > 0)
        iObjList->GetLogCoords(ClampedRound(iX), ClampedRound(iY), x, y);
    SetWorldPosition(x, y, iis_visible);
}

void TGPoint::InitAtWorld(TGeoObjListe* iObjList, double x, double y, bool iis_visible)
{
    TGParentObj::Init(iObjList, false);
    FQuant = 0.0;
    SetGraphTools(0, Settings().DefBasePointStyle, 0, clBlack);
    SetWorldPosition(x, y, iis_visible);
}

// A snap step of 1 puts the point on whole-number coordinates: a click that converts to (2.3,
// -0.8) gives (2, -1). Unlike Init, the window position is converted even when the list is still
// empty.
void TGPoint::InitAsLatticePt(TGeoObjListe* iObjList, double iX, double iY, bool iis_visible)
{
    TGParentObj::Init(iObjList, false);
    SetGraphTools(0, Settings().DefBasePointStyle, 0, clBlack);
    FQuant = 1.0;
    double x = iX, y = iY;
    if (iObjList)
        iObjList->GetLogCoords(ClampedRound(iX), ClampedRound(iY), x, y);
    SetWorldPosition(x, y, iis_visible);
}

// Sets no position: X and Y must come from a later calculation. The style is the default for
// constructed points, not the one for base points.
void TGPoint::InitConstructed(TGeoObjListe* iObjList)
{
    TGParentObj::Init(iObjList, false);
    FQuant = 0.0;
    SetGraphTools(0, Settings().DefConstrPointStyle, 0, clBlack);
}

// Puts this point in the place of CPt: same slot in the drag list, same number, name, children,
// colour and position. What is needed from CPt, its visibility and its number, is read before CPt
// is hidden and renumbered. With number 17, CPt ends up with -17 and this point with 17, so the
// two never share a number.
void TGPoint::InitFromReplacedPoint(TGPoint* CPt)
{
    TGParentObj::Init(CPt->ObjList, false);
    FQuant = 0.0;
    if (ObjList) {
        const int at = ObjList->DragList.IndexOf(CPt);
        if (at >= 0)
            ObjList->DragList.Put(at, this);
        if (ObjList->CoSysCount() > 4)
            CPt->Stops2BeChildOf(ObjList->Items(4));
    }
    const bool visible = CPt->ShowsAlways();
    CPt->WriteShowsAlways(false);
    const int num = CPt->GeoNum();
    CPt->PatchGeoNum(-std::abs(num));   // reserved: never handed out, never found by number
    PatchGeoNum(num);
    if (CPt->HasBit(gsHasNameObj)) {
        SetBit(gsHasNameObj, true);
        FShowNameInNameObj = CPt->ShowNameInNameObj();
        FShowDataInNameObj = CPt->ShowDataInNameObj();
    }
    X = CPt->X;
    Y = CPt->Y;
    scrx = CPt->scrx;
    scry = CPt->scry;
    SetGraphTools(0, Settings().DefBasePointStyle, 0, CPt->MyColour());
    TakeOverChildrenOf(CPt);
    PatchName(CPt->Name());
    if (visible) {
        SetBit(gsShowsAlways, true);
        DrawIt();
    }
}

// Null for classes derived from TGPoint even when a line is among their parents, because
// IsLineBound accepts the exact class only. The callers below rely on this to leave derived points
// alone.
TGLine* TGPoint::Carrier() const
{
    TGeoObj* TL = nullptr;
    return IsLineBound(TL) ? static_cast<TGLine*>(TL) : nullptr;
}

// ------------------------------------------------------------------ relations

void TGPoint::StartFriendshipWith(TGPoint* GO)
{
    if (GO == nullptr || GO == this || friends.Contains(GO))
        return;
    // Friendship is entered on both sides, and the test above keeps out a point's friendship with
    // itself and double entries. The destructor depends on this symmetry to find the lists that
    // name it.
    friends.Add(GO);
    GO->friends.Add(this);
}

void TGPoint::EndFriendshipWith(TGPoint* GO)
{
    if (GO == nullptr || !friends.Contains(GO))
        return;
    // The two friends lists are cleared first, then a parent link in either direction, which
    // exists if the friendship ends while a drag has linked the two points.
    friends.RemoveAll(GO);
    GO->friends.RemoveAll(this);
    if (Children.Contains(GO))
        GO->Stops2BeChildOf(this);
    if (Parent.Contains(GO))
        Stops2BeChildOf(GO);
}

void TGPoint::RejectTemporaryParents()
{
    // Runs backwards because each removal shifts the later entries. A carrier stays, since it is a
    // line and so not among the friends.
    for (int i = Parent.Count() - 1; i >= 0; --i)
        if (TGeoObj* p = Parent[i]; p && friends.Contains(p))
            TGeoObj::Stops2BeChildOf(p);
}

// Being a friend is not enough: the friend must be among the parents too, so the answer is true
// only while the temporary links are set up.
bool TGPoint::IsEndOfFixLine() const
{
    if (!IsExactly<TGPoint>())
        return false;
    for (int i = 0; i < Parent.Count(); ++i)
        if (friends.Contains(Parent[i]))
            return true;
    return false;
}

void TGPoint::CheckChildLinesCBDI()
{
    for (int i = 0; i < Children.Count(); ++i)
        if (TGeoObj* c = Children[i]; c && c->IsA<TGLine>())
            static_cast<TGLine*>(c)->Set_CBDI();
}

void TGPoint::CheckFriendlyLinks()
{
    // AdjustFriendlyLinks may shorten the list of children while it is walked. Hence the backward
    // order and the second test of i against the current count.
    for (int i = Children.Count() - 1; i >= 0; --i)
        if (i < Children.Count())
            if (TGeoObj* c = Children[i]; c && c->IsExactly<TGFixLine>())
                static_cast<TGFixLine*>(c)->AdjustFriendlyLinks();
}

// Breadth-first search over points, with sticks as edges. In a triangle P, A, B the stick PA is
// left out; from P the walk reaches B over BP and then A over AB, so P lies in a loop. Two sticks
// between the same two points count as a loop as well. A point with fewer than two sticks cannot
// be in one.
bool TGPoint::IsInLoopOfCLSegments() const
{
    // For each stick of the point: is its far end reachable from the point through the stick
    // graph without that stick? (A flag walk from the far end would also run back through the
    // point itself once the own mark is cleared by the first pass.)
    std::vector<const TGeoObj*> sticks;
    for (int i = 0; i < Children.Count(); ++i)
        if (OtherEnd(Children[i], this))
            sticks.push_back(Children[i]);
    if (sticks.size() < 2)
        return false;
    for (const TGeoObj* k : sticks) {
        const TGeoObj* F = OtherEnd(k, this);
        // Starting with this point in the set stops the walk from coming back through it, and the
        // set makes the search end in graphs with cycles.
        std::unordered_set<const TGeoObj*> seen{this};
        std::deque<const TGeoObj*> queue{this};
        while (!queue.empty()) {
            const TGeoObj* P = queue.front();
            queue.pop_front();
            for (int i = 0; i < P->Children.Count(); ++i) {
                const TGeoObj* S = P->Children[i];
                if (S == k)
                    continue;
                const TGeoObj* Q = OtherEnd(S, P);
                if (Q == nullptr || !seen.insert(Q).second)
                    continue;
                // The far end of the left-out stick was reached by another way, which closes the
                // loop.
                if (Q == F)
                    return true;
                queue.push_back(Q);
            }
        }
    }
    return false;
}

void TGPoint::ReleaseFromCarrier()
{
    TGLine* L = Carrier();
    if (L == nullptr)
        return;
    // The base version is called on purpose: the override of this class would note the point with
    // its carrier. ForgetReleasedPoint then drops an earlier note too, so a point released by hand
    // is not bound again when a deletion of the carrier is taken back.
    TGeoObj::Stops2BeChildOf(L);
    L->ForgetReleasedPoint(this);
    L->Set_CBDI();
}

// Two ways to lie on a line: as a plain point with the line as its sole parent, or as one of the
// points that define the line. The second way asks for point 1, 2, 3 and so on, and ends at the
// first null, so GetParentPointOnSelf must return null past its last point.
bool TGPoint::IsIncidentWith(const TGLine* line) const
{
    if (line == nullptr)
        return false;
    if (IsExactly<TGPoint>() && Parent.Count() == 1 && Parent[0] == line)
        return true;
    for (int nr = 1;; ++nr) {
        const TGPoint* P = line->GetParentPointOnSelf(nr);
        if (P == nullptr)
            return false;
        if (P == this)
            return true;
    }
}

bool TGPoint::IsIncidentWithChildCurve() const
{
    for (int i = 0; i < Children.Count(); ++i) {
        const TGeoObj* c = Children[i];
        if (c && (c->IsKindOf("TGCurve") || c->IsKindOf("TGCircle")) && c->IsA<TGLine>() &&
            IsIncidentWith(static_cast<const TGLine*>(c)))
            return true;
    }
    return false;
}

// ------------------------------------------------------------------- movement

void TGPoint::DragMove(double dx, double dy)
{
    // Must come before the coordinates change, since EraseIt paints over the place held in scrx
    // and scry. UpdateScreenCoords then sets the new place for DrawIt.
    EraseIt();
    X += dx;
    Y += dy;
    UpdateScreenCoords();
    DrawIt();
}

// Turns the vector from the centre (xm, ym) to the point by delta and adds the centre again, with
// the same erase, move, update, draw order as DragMove.
void TGPoint::DragRotate(double delta, double xm, double ym)
{
    EraseIt();
    double rx = 0, ry = 0;
    RotateVector(X - xm, Y - ym, delta, rx, ry);
    X = xm + rx;
    Y = ym + ry;
    UpdateScreenCoords();
    DrawIt();
}

void TGPoint::RestorePointParams(double ppX, double ppY, int ppStatus, double ppdx, double ppdy)
{
    X = ppX;
    Y = ppY;
    // Bits outside gsKnownBits are dropped, so a stored status cannot set flags the program does
    // not know.
    FStatus = ppStatus & gsKnownBits;
    Last_dx = ppdx;
    Last_dy = ppdy;
}

// ------------------------------------------------------------------ overrides

void TGPoint::WriteIsFlagged(bool Value)
{
    // The flag goes to the children only. Friends are reached through the temporary parent
    // links while a drag runs; flagging them here would leave marks that the drawing's update
    // walk (which follows child links) never clears.
    TGParentObj::WriteIsFlagged(Value);
}

QString TGPoint::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("P"));
}

// A plain point is never a duplicate of another object, so two base points at the same place both
// stay in the drawing. Derived points are compared by the base rule.
bool TGPoint::HasSameDataAs(const TGeoObj* GO) const
{
    return IsExactly<TGPoint>() ? false : TGParentObj::HasSameDataAs(GO);
}

// Takes over the position parameter but no friends: the sticks belong to the point that was
// copied, and a one-sided entry would break the symmetry of the lists.
void TGPoint::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGParentObj::GetSpecialDataFrom(BluePrint, MakNum);
    if (BluePrint && BluePrint->IsA<TGParentObj>())
        FBoundParam = static_cast<const TGParentObj*>(BluePrint)->BoundParam();
    friends.Clear();
}

// An invalid point keeps its last screen position and its DataCanShow state, because its X and Y
// say nothing reliable.
void TGPoint::UpdateScreenCoords()
{
    if (!DataValid() || ObjList == nullptr)
        return;
    SetDataCanShow(ObjList->LogWinContains(X, Y));
    ObjList->GetWinCoords(X, Y, scrx, scry);
}

// The base call comes first, so the parameter is taken from the coordinates it leaves behind. An
// invalid point keeps its old parameter.
void TGPoint::VirtualizeCoords()
{
    TGParentObj::VirtualizeCoords();
    if (TGLine* L = IsExactly<TGPoint>() ? Carrier() : nullptr; L && DataValid())
        L->GetParamFromCoords(X, Y, FBoundParam);
}

void TGPoint::UpdateV1xObjects()
{
    TGParentObj::UpdateV1xObjects();
    if (TGLine* L = IsExactly<TGPoint>() ? Carrier() : nullptr)
        L->GetParamFromCoords(X, Y, FBoundParam);
}

// The base call comes first because the brush copies the colour the canvas pen has at that moment.
// With Own false the shape is filled solidly with the background colour, which covers what was
// painted before.
void TGPoint::PrepareDrawing(bool Own)
{
    TGParentObj::PrepareDrawing(Own);
    TCanvas* canvas = ObjList ? ObjList->TargetCanvas() : nullptr;
    if (canvas == nullptr)
        return;
    if (Own) {
        canvas->SetBrush(TBrush{canvas->Pen().Color, FMyBrushStyle});
        if (FShowDataInNameObj)
            canvas->SetFont(ObjList->StartFont);
    } else {
        canvas->SetBrush(TBrush{ObjList->BackgroundColor, bsSolid});
    }
}

// DrawIt and EraseIt both paint through here, so they cover the same pixels. With R = 3 at scrx =
// 100 the circle's box runs from 97 to 104 and the square's from 98 to 103, which makes the square
// slightly smaller. Cases sharing a line have the same outline; fill and pen come from
// PrepareDrawing.
void TGPoint::PaintShape()
{
    TCanvas& c = *ObjList->TargetCanvas();
    const int R = Settings().PointRadius;
    switch (FMyShape) {
    case 0: case 2: case 6: c.Ellipse(scrx - R, scry - R, scrx + R + 1, scry + R + 1); break;
    case 1: case 3: case 7: c.Rectangle(scrx - R + 1, scry - R + 1, scrx + R, scry + R); break;
    case 4: case 8: DrawPlusMark(c, Settings().PixPerCmX, scrx, scry, R); break;
    case 5: case 9: DrawCrossMark(c, Settings().PixPerCmX, scrx, scry, R); break;
    default: break;
    }
}

void TGPoint::DrawIt()
{
    if (!IsVisible() || FMyColour == ObjList->BackgroundColor || ObjList->TargetCanvas() == nullptr)
        return;
    PrepareDrawing(true);
    PaintShape();
}

void TGPoint::EraseIt()
{
    if (!IsVisible() || FMyColour == ObjList->BackgroundColor || ObjList->TargetCanvas() == nullptr)
        return;
    PrepareDrawing(false);
    PaintShape();
}

void TGPoint::DrawForOutput()
{
    // A bound point has its screen pair worked out anew from X and Y, so that it fits the
    // coordinates in force for the output.
    if (TGLine* L = Carrier(); L && ObjList)
        ObjList->GetWinCoords(X, Y, scrx, scry);
    TGParentObj::DrawForOutput();
}

void TGPoint::FillDragList(TObjPtrList& List)
{
    // The drawing lets the far ends of sticks follow, for every kind of drag.
    TGParentObj::FillDragList(List);
    // Clears the last step, so SwitchBranch does not judge the first move of a new drag by the
    // direction of the previous one. With both at 0 it picks the nearer branch.
    Last_dx = 0.0;
    Last_dy = 0.0;
}

void TGPoint::RebuildPointers()
{
    TGParentObj::RebuildPointers();
    if (ObjList == nullptr)
        return;
    // Readers put numbers only into the list, so an object in it was put there by an earlier
    // friend's resolution, which named this point and holds it already. A friend that was a
    // number gets the back link unsearched (a point with many friends would otherwise cost a
    // search per friend): it holds no link to this point yet, at most its number, which its own
    // resolution then drops as a repeat.
    friends.ResolveGeoNums(*ObjList, [this](TGeoObj* f) {
        if (f != this && f->IsA<TGPoint>())
            static_cast<TGPoint*>(f)->friends.AppendNew(this);
    });
    // Drops a point's link to itself and entries that turned out not to be points; the code that
    // casts friends to TGPoint depends on it.
    friends.RemoveIf([this](const TGeoObj* f) { return f == this || !f->IsA<TGPoint>(); });
}

// A null set means that all links go. Otherwise the friends in the set are dropped from this side
// only.
bool TGPoint::ForgetLinksTo(const std::unordered_set<const TGeoObj*>* gone) noexcept
{
    if (gone == nullptr)
        friends.Clear();
    else
        friends.RemoveIf([gone](const TGeoObj* f) { return gone->contains(f); });
    return TGParentObj::ForgetLinksTo(gone);
}

void TGPoint::AfterLoading(bool FromXML)
{
    TGParentObj::AfterLoading(FromXML);
    // From XML the parameter on the parent is still to be worked out from the position. The point
    // waits until UpdateParams finds its first parent valid.
    if (FromXML && IsExactly<TGPoint>() && !Parent.IsEmpty())
        SetIsWaiting(true);
    for (int i = 0; i < friends.Count(); ++i) {
        TGeoObj* f = friends[i];
        if (f == nullptr)
            continue;
        // Friends that were stored as parent or child of each other are separated, since such
        // links belong to a running drag only.
        if (Children.Contains(f))
            f->TGeoObj::Stops2BeChildOf(this);
        if (Parent.Contains(f))
            TGeoObj::Stops2BeChildOf(f);
    }
}

// True means the waiting is over and the update may go on; false means the first parent is not
// usable yet and the point is invalid for now. The parameter comes from the loaded X and Y. The
// point must have a parent.
bool TGPoint::CannotStopWaiting()
{
    GEO_ASSERT(!Parent.IsEmpty(), "GeoTypes", "Free Point called CannotStopWaiting !");
    TGeoObj* P0 = Parent[0];
    if (P0 == nullptr || !P0->DataValid()) {
        WriteDataValid(false);
        return false;
    }
    if (P0->IsA<TGParentObj>())
        static_cast<TGParentObj*>(P0)->GetParamFromCoords(X, Y, FBoundParam);
    if (P0->IsA<TGShortLine>()) {
        // Keeps the parameter within a bounded line: -0.2 becomes 0 and 1.3 becomes 1. The negated
        // comparison also catches a value that is no number and makes it 0.
        if (!(FBoundParam >= 0.0))
            FBoundParam = 0.0;
        else if (FBoundParam > 1.0)
            FBoundParam = 1.0;
    }
    SetIsWaiting(false);
    return true;
}

void TGPoint::UpdateParams()
{
    if (IsWaiting() && !CannotStopWaiting())
        return;
    WriteDataValid(true);
    // The start position is kept so that the step of this update can be stored in Last_dx and
    // Last_dy, the direction SwitchBranch uses next time. A return for an invalid parent leaves
    // the old step standing.
    const double X0 = X, Y0 = Y;
    const bool dragged = ObjList && ObjList->DraggedObj() == this;
    if (Parent.IsEmpty()) {
        if (dragged) {
            X = RoundToMultiple(ObjList->LastLogMouseX(), FQuant);
            Y = RoundToMultiple(ObjList->LastLogMouseY(), FQuant);
        }
    } else {
        for (int i = 0; i < Parent.Count(); ++i)
            if (Parent[i] == nullptr || !Parent[i]->DataValid()) {
                WriteDataValid(false);
                return;
            }
        // While UpdatingLocLine is set, the mouse is not the target and the point's own X and Y
        // are used. The dragged flag is still passed on, so a lone carrier then gives its point
        // nearest to that position, not the one at the stored parameter.
        const bool toMouse = dragged && ObjList->UpdatingLocLine() == nullptr;
        UpdateOnParents(toMouse ? ObjList->LastLogMouseX() : X, toMouse ? ObjList->LastLogMouseY() : Y, dragged);
    }
    Last_dx = X - X0;
    Last_dy = Y - Y0;
    UpdateScreenCoords();
}

// The parents decide the rule: a stick and a carrier give a point of the carrier at stick length,
// two sticks an intersection of circles, one stick a place on a circle, a carrier alone a point on
// it. The first line and the first two points count, further ones are ignored. Parents must not be
// null, which UpdateParams checks before.
void TGPoint::UpdateOnParents(double tx, double ty, bool dragged)
{
    TGeoObj* P1 = nullptr;
    TGeoObj* P2 = nullptr;
    TGLine* L = nullptr;
    for (int i = 0; i < Parent.Count(); ++i) {
        TGeoObj* p = Parent[i];
        if (p->IsA<TGLine>())
            L = L ? L : static_cast<TGLine*>(p);
        else if (IsPointObj(p) && P1 == nullptr)
            P1 = p;
        else if (IsPointObj(p) && P2 == nullptr)
            P2 = p;
    }
    const bool loading = ObjList && ObjList->IsLoading();
    if (P1) {
        const double r1 = GetFixLineLength(this, P1);
        if (L) {
            WriteDataValid(L->GetLinePtWithDistFrom(P1, r1, X, Y));
        } else if (P2) {
            PlaceBetweenTwoSticks(P1, r1, P2);
        } else {
            const double dx = tx - P1->X, dy = ty - P1->Y;
            const double d = std::hypot(dx, dy);
            // Pulls the target onto the circle of radius r1 around P1: with P1 at (0, 0), r1 = 5
            // and target (6, 8), d is 10 and the point goes to (3, 4). A target practically on P1
            // gives no direction, so the old position stays.
            if (r1 > 0.0 && d > Settings().DistEps) {
                X = P1->X + r1 * dx / d;
                Y = P1->Y + r1 * dy / d;
            }
        }
    } else if (L == nullptr) {
        WriteDataValid(false);
    } else {
        // A carrier that cannot give a point leaves the point without a position: not valid
        // (while loading the stored position stands).
        const bool ok = dragged ? L->GetLinePtWithMinMouseDist(tx, ty, FQuant, X, Y)
                                : L->GetCoordsFromParam(FBoundParam, X, Y);
        if (!ok && !loading)
            WriteDataValid(false);
    }
    // Without this the next update that is not a drag would put the point back at the old
    // parameter.
    if (DataValid() && L)
        L->GetParamFromCoords(X, Y, FBoundParam);
}

// Decides whether the point leaves its present branch a for the other intersection b; true means
// change. X and Y must still hold the position before the update, because distances and directions
// are measured from there.
bool TGPoint::SwitchBranch(double ax, double ay, double bx, double by, const TGeoObj* P1) const
{
    const double dA = (ax - X) * (ax - X) + (ay - Y) * (ay - Y);
    const double dB = (bx - X) * (bx - X) + (by - Y) * (by - Y);
    const double m2 = Last_dx * Last_dx + Last_dy * Last_dy;
    bool sw = false;
    if (ObjList && ObjList->DragStrategy == 1 && m2 > Eps) {
        // The distances are squared, so the factor 100 means that a at most a tenth as far away as
        // b is kept whatever the direction.
        if (100.0 * dA <= dB) {
            sw = false;
        } else if ((ax - X) * Last_dx + (ay - Y) * Last_dy < 0.0) {
            // Moving on through a turning point can favour the farther branch. At (0, 0) with last
            // step (1, 0), a = (-1, 0) and b = (2, 0), a lies behind and b ahead, so a forward
            // move changes to b although a is nearer. The next case mirrors this for a move back.
            sw = ObjList->MouseGoes == TMouseDir::ForwardMove && (bx - X) * Last_dx + (by - Y) * Last_dy > 0.0;
        } else {
            sw = ObjList->MouseGoes == TMouseDir::BackMove && (bx - X) * Last_dx + (by - Y) * Last_dy < 0.0;
        }
    } else {
        sw = dB < dA;
    }
    // Do not fold onto the far end of another stick of P1.
    if (P1->Children.Count() >= 2) {
        const double eps = Settings().DistEps;
        for (int i = 0; i < P1->Children.Count(); ++i) {
            const TGeoObj* S = P1->Children[i];
            // A stick that ends in this point is passed over, since its far end is the very point
            // being placed.
            if (!S->IsExactly<TGFixLine>() || S->Parent.Contains(this))
                continue;
            const TGeoObj* Q = OtherEnd(S, P1);
            if (Q == nullptr)
                continue;
            const double qa = std::hypot(ax - Q->X, ay - Q->Y);
            const double qb = std::hypot(bx - Q->X, by - Q->Y);
            if (qa <= eps && qb > qa)
                sw = !sw;
        }
    }
    return sw;
}

// The point must lie r1 from P1 and r2 from P2. With P1 at (0, 0), P2 at (6, 0) and both lengths
// 5, the candidates are (3, 4) and (3, -4); with P2 at (12, 0) the circles do not meet and the
// point becomes invalid.
void TGPoint::PlaceBetweenTwoSticks(TGeoObj* P1, double r1, TGeoObj* P2)
{
    const double r2 = GetFixLineLength(this, P2);
    double s1x = 0, s1y = 0, s2x = 0, s2y = 0;
    bool ok1 = false, ok2 = false;
    IntersectCircles(P1->X, P1->Y, r1, P2->X, P2->Y, r2, s1x, s1y, s2x, s2y, ok1, ok2);
    if (!ok1 || !ok2 || r1 <= 0.0 || r2 <= 0.0) {
        WriteDataValid(false);
        return;
    }
    const bool rev = IsReversed();
    const double ax = rev ? s2x : s1x, ay = rev ? s2y : s1y;
    const double bx = rev ? s1x : s2x, by = rev ? s1y : s2y;
    if (SwitchBranch(ax, ay, bx, by, P1))
        SetIsReversed(!rev);
    // The flag is read again because it may just have been flipped. It stays set between updates
    // and so holds the chosen branch.
    X = IsReversed() ? s2x : s1x;
    Y = IsReversed() ? s2y : s1y;
}

bool TGPoint::IsDynamicLocLineControl() const
{
    return IsExactly<TGPoint>() && Carrier() != nullptr;
}

bool TGPoint::IsCompatibleWith(int ClassGroupId) const
{
    const bool plain = IsExactly<TGPoint>();
    switch (ClassGroupId) {
    case CG_DRAGGABLE: {
        if (!plain)
            return false;
        const TGLine* L = Carrier();
        // A point on a TGLocLine can be dragged only while that line can be shown; other carriers
        // set no such condition.
        return L == nullptr || !L->IsKindOf("TGLocLine") || L->DataCanShow();
    }
    case CG_PLAIN_POINT: return plain;
    case CG_GRID_SNAPPABLE: return Parent.IsEmpty();
    case CG_CURVE_POINT: {
        const TGLine* L = plain ? Carrier() : nullptr;
        return (L && L->CanCarryTangentPoints()) || IsIncidentWithChildCurve();
    }
    case CG_DEPENDENT_POINT: return !Parent.IsEmpty();
    case CG_POINT: case CG_SEGMENT_OR_POINT: case CG_VECTOR_OR_POINT: case 33: case CG_CIRCLE_OR_POINT:
    case CG_POINT_OR_STRAIGHT: case CG_MAPPABLE: case CG_MACRO_START: case CG_POINT_OR_LINE:
    case CG_ANGLE_OR_POINT: return true;
    default: return TGParentObj::IsCompatibleWith(ClassGroupId);
    }
}

// Measured in window units between the mouse and the screen pair, so the catching range does not
// depend on the scale of the drawing. Dist measures in world units.
bool TGPoint::IsNearMouse()
{
    if (ObjList == nullptr)
        return false;
    const TPoint m = ObjList->LastMousePos();
    return std::hypot(double(m.x - scrx), double(m.y - scry)) < Settings().CatchDistance;
}

void TGPoint::BecomesChildOf(TGeoObj* GO)
{
    if (GO == nullptr || GO == this || Parent.Contains(GO))
        return;
    GO->Children.Add(this);
    if (IsExactly<TGPoint>() && GO->IsA<TGLine>()) {
        // The carrier goes to the front, because Stops2BeChildOf, CannotStopWaiting and GetInfo
        // look for it at Parent[0]. Points are appended behind it. The carrier's note about an
        // earlier release is dropped, as the point is bound again.
        Parent.Insert(0, GO);
        static_cast<TGLine*>(GO)->ForgetReleasedPoint(this);
    } else {
        Parent.Add(GO);
    }
}

void TGPoint::Stops2BeChildOf(TGeoObj* GO)
{
    // A plain point that loses its carrier leaves a record with the carrier, so that taking back
    // the carrier's deletion binds it again.
    if (IsExactly<TGPoint>() && GO && GO->IsA<TGLine>() && !Parent.IsEmpty() && Parent[0] == GO)
        static_cast<TGLine*>(GO)->NoteReleasedPoint(this);
    // Must come after the test above, which needs the carrier still at Parent[0].
    TGParentObj::Stops2BeChildOf(GO);
}

// The full parent list is saved before the temporary parents are taken out, while the count pushed
// below is the one without them. With a carrier and two linked friends the saved list has 3
// entries and the count is 1. The pushes must stay in exact reverse order to the pops in
// RestoreState.
void TGPoint::SaveState()
{
    if (IsExactly<TGPoint>()) {
        Parent.SaveState();
        RejectTemporaryParents();
    }
    TGParentObj::SaveState();
    Old_Data.push(static_cast<std::int32_t>(Parent.Count()));
    Old_Data.push(FBoundParam);
    Old_Data.push(Last_dx);
    Old_Data.push(Last_dy);
    Old_Data.push(static_cast<std::int32_t>(FStatus));
}

void TGPoint::RestoreState()
{
    std::int32_t status = 0, n = 0;
    Old_Data.pop(status);
    Old_Data.pop(Last_dy);
    Old_Data.pop(Last_dx);
    Old_Data.pop(FBoundParam);
    Old_Data.pop(n);
    // The base state lies below the values of this class on the stack, so those have to be popped
    // first. The status follows afterwards and has the last word over what the base restored.
    TGParentObj::RestoreState();
    FStatus = status & gsKnownBits;
    if (IsExactly<TGPoint>()) {
        Parent.Clear();
        Parent.RestoreState();
        // Entries from n on are the temporary parents whose child links SaveState had cut. They
        // get their back link again unless they already hold it, with 3 parents and n = 1 those at
        // index 1 and 2.
        for (int i = n; i < Parent.Count(); ++i)
            if (TGeoObj* p = Parent[i]; p && !p->Children.Contains(this))
                p->Children.Add(this);
    }
}

// Ten style numbers fold into six shapes: 0 and 1 are filled and thin, 2 to 5 are thick, and 6 to
// 9 are the thin forms of shapes 2 to 5. Style 3 gives shape 3 with width 3, style 7 gives shape 3
// with width 1.
void TGPoint::SetGraphTools(int /*LineStyleNum*/, int PointStyleNum, int /*FillStyleNum*/, TColor iColor)
{
    const bool vis = ShowsAlways();
    WriteShowsAlways(false);
    FMyPenStyle = psSolid;
    FMyShape = PointStyleNum < 6 ? PointStyleNum : PointStyleNum - 4;
    FMyLineWidth = PointStyleNum >= 2 && PointStyleNum <= 5 ? 3 : 1;
    FMyColour = iColor;
    FMyBrushStyle = FMyShape >= 2 ? bsClear : bsSolid;
    WriteShowsAlways(vis);
}

// PointStyleNum returns the shape, not the style number that was set: style 7 comes back as 3.
// LineStyleNum is set to 1 for the thick shapes and otherwise left as it was, so the caller must
// give it a value beforehand.
void TGPoint::GetGraphTools(int& LineStyleNum, int& PointStyleNum, int& /*FillStyleNum*/, TColor& iColor) const
{
    PointStyleNum = FMyShape;
    iColor = FMyColour;
    if (FMyShape >= 2 && FMyLineWidth == 3)
        LineStyleNum = 1;
}

void TGPoint::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    TGParentObj::LoadContextMenuEntriesInto(Menu);
    AddObjMenuItem(Menu, this, RS_MenuPointShape, CMD_POINT_SHAPE_MENU);
    if (FShowDataInNameObj)
        AddObjMenuItem(Menu, this, RS_MenuHideCoords, CMD_HIDE_DATA);
    else
        AddObjMenuItem(Menu, this, RS_MenuShowCoords, CMD_SHOW_DATA);
    if (!IsExactly<TGPoint>())
        return;
    const TGLine* L = Carrier();
    const bool onGraph = !Parent.IsEmpty() && Parent[0]->IsKindOf("TGFunktion");
    AddObjMenuItem(Menu, this, 0, 0);
    if (L)
        AddObjMenuItem(Menu, this, RS_MenuRelease, CMD_RELEASE_POINT);
    else
        AddObjMenuItem(Menu, this, RS_MenuBind, CMD_BIND_POINT);
    if (Parent.IsEmpty())
        AddObjMenuItem(Menu, this, RS_MenuFix, CMD_FIX_POINT);
    // A step is offered to points without sticks that are free or lie on a TGFunktion.
    if (friends.IsEmpty() && (Parent.IsEmpty() || onGraph))
        AddObjMenuItem(Menu, this, RS_MenuStep, CMD_POINT_STEP);
    if (L == nullptr) {
        AddObjMenuItem(Menu, this, 0, 0);
        AddObjMenuItem(Menu, this, RS_MenuTracePoint, CMD_SET_TRACE_POINT);
    } else if (onGraph) {
        AddObjMenuItem(Menu, this, RS_MenuEditX, CMD_EDIT_X_COORD);
    }
}

double TGPoint::Dist(double xm, double ym)
{
    LastDist = std::hypot(xm - X, ym - Y);
    return LastDist;
}

int TGPoint::GetMatchingCursor(TPoint mpt) const
{
    return IsExactly<TGPoint>() ? crPliers : TGParentObj::GetMatchingCursor(mpt);
}

QString TGPoint::GetDataStr() const
{
    return QStringLiteral(" (") + FloatToStrTrim(X, 2) + QStringLiteral(" | ") + FloatToStrTrim(Y, 2) +
           QStringLiteral(") ");
}

QString TGPoint::GetInfo() const
{
    QString s = ResStr(Parent.IsEmpty() ? RS_InfoFreeBasePoint : RS_InfoBoundBasePoint);
    InsertNameOf(this, s);
    if (!Parent.IsEmpty())
        InsertNameOf(Parent[0], s);
    return s;
}

double TGPoint::ReadAniMinValue() const
{
    return 0.0;
}

double TGPoint::ReadAniMaxValue() const
{
    const TGLine* L = Carrier();
    const IPolygon* poly = AsPolygon(L);
    // The range follows the carrier: on a polygon the parameter runs up to the number of vertices,
    // for a triangle from 0 to 3, and elsewhere from 0 to 1.
    return poly ? poly->VertexCount() : 1.0;
}

double TGPoint::ReadAniValue() const
{
    return FBoundParam;
}

// Moves the point along its carrier to the clamped value and then updates the rest of the drag
// list. The loop begins at 1, so the list must have this point in front and the dependent objects
// behind it, in an order in which they can be updated.
void TGPoint::WriteAniValue(double V)
{
    const double v = ClampToAniRange(V);
    if (v == FBoundParam)
        return;
    const bool vis = IsVisible();
    if (vis)
        EraseIt();
    SetLinePosition(v);
    UpdateScreenCoords();
    if (vis)
        DrawIt();
    if (ObjList)
        for (int i = 1; i < ObjList->DragList.Count(); ++i)
            ObjList->DragList[i]->UpdateParams();
}

bool TGPoint::IsLineBound(TGeoObj*& TL) const
{
    TL = nullptr;
    if (!IsExactly<TGPoint>())
        return false;
    for (int i = 0; i < Parent.Count(); ++i)
        if (TGeoObj* p = Parent[i]; p && p->IsA<TGLine>()) {
            TL = p;
            return true;
        }
    return false;
}

// Only carriers that are bounded or closed qualify, since the animation needs a range with two
// ends; a TGConic must be closed.
bool TGPoint::CanControlAnimation() const
{
    const TGLine* L = Carrier();
    if (L == nullptr)
        return false;
    return L->IsA<TGShortLine>() || L->IsKindOf("TGCircle") || L->IsKindOf("TGPolygon") ||
           (L->IsKindOf("TGConic") && L->IsClosedLine());
}

QString TGPoint::AniCtrlObjName() const
{
    const TGLine* L = Carrier();
    if (L == nullptr)
        return {};
    // The text must hold two placeholders: the first takes the point's name, the second the
    // carrier's.
    QString s = ResStr(RS_AniCtrlName);
    s.replace(s.indexOf(QStringLiteral("%s")), 2, Name());
    s.replace(s.indexOf(QStringLiteral("%s")), 2, L->Name());
    return s;
}

bool TGPoint::SetLinePosition(double tv)
{
    TGLine* L = nullptr;
    for (int i = Parent.Count() - 1; i >= 0 && L == nullptr; --i)
        if (Parent[i] && Parent[i]->IsA<TGLine>())
            L = static_cast<TGLine*>(Parent[i]);
    if (L == nullptr)
        return false;
    // Works on copies, so when the carrier has no point at tv the position and the parameter both
    // stay as they were. Unlike Carrier, the search also serves derived classes and takes the last
    // line among the parents.
    double x = X, y = Y;
    if (!L->GetCoordsFromParam(tv, x, y))
        return false;
    X = x;
    Y = y;
    FBoundParam = tv;
    return true;
}

// The limits passed in are ignored, because ReadAniMinValue and ReadAniMaxValue give them. A start
// value outside 0 to 1 leaves the point where it is; the step is taken in either case.
void TGPoint::SetAniParams(double /*vmin*/, double vact, double /*vmax*/, double vstep)
{
    FAniStep = vstep;
    if (vact >= 0.0 && vact <= 1.0)
        WriteAniValue(vact);
}

void TGPoint::InitBlueprintOf(const TGeoObj* GO, int iGeoNum)
{
    TGParentObj::InitBlueprintOf(GO, iGeoNum);
    if (GO && GO->IsA<TGParentObj>())
        FBoundParam = static_cast<const TGParentObj*>(GO)->BoundParam();
}

} // namespace planora

namespace planora {

// A position that is no number can only come from damaged bytes; taken on, it would be saved as
// "INF" or "NAN", which no reader opens again.
static void RequireFinitePosition(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        throw EStreamError(QStringLiteral("Ungültige Koordinaten eines Punktes"));
}

void TGPoint::Load(TLegacyReader& S, TGeoObjListe* iObjList)
{
    ReadGeoObjRecord(*this, S, iObjList);
    X = S.ReadDouble();
    Y = S.ReadDouble();
    RequireFinitePosition(X, Y);
    friends.Clear();
    // The list holds object numbers at first; RebuildPointers turns them into friends once the
    // drawing's objects can be found.
    ReadNumberList(S, friends);
    // The oldest shape codes: filled or hollow circle (0, 1) and square (2, 3).
    if (FMyShape >= 0 && FMyShape <= 3) {
        // The old code mixes fill and outline: even is filled, odd hollow, and half of it is the
        // shape. Code 3 becomes a hollow square, shape 1. The brush has to be set first, while
        // FMyShape still holds the old code.
        SetMyBrushStyle(FMyShape % 2 == 0 ? bsSolid : bsClear);
        WriteMyShape(FMyShape / 2);
    }
}

void TGPoint::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    ReadGeoObjRecord32(*this, R, iObjList);
    X = R.ReadFloat();
    Y = R.ReadFloat();
    RequireFinitePosition(X, Y);
    // Two optional pairs of a name and a number: the snap step, then the animation step. A pair
    // that is not there leaves the stream where it was.
    auto optionalPair = [&R](double& value) {
        // Remembered so that a string followed by something other than a number is given back
        // whole, the string included.
        const qsizetype pos = R.Position();
        try {
            // Only a string starts a pair: anything else is the next field, told without a
            // failed read (points are the most frequent records).
            const TValueKind k = R.NextValue();
            if (k != TValueKind::String && k != TValueKind::LString && k != TValueKind::WString &&
                k != TValueKind::Utf8String) {
                value = 0.0;
                return false;
            }
            (void)R.ReadString();
            value = R.ReadFloat();
            return true;
        } catch (const EStreamError&) {
            R.SetPosition(pos);
            value = 0.0;
            return false;
        }
    };
    // The pairs carry no tag that is checked, so their order alone tells them apart: the animation
    // step is looked for only after a snap step. A missing pair sets its value to 0.
    if (optionalPair(FQuant))
        optionalPair(FAniStep);
    else
        FAniStep = 0.0;
    FBoundParam = R.ReadFloat();
    friends.Clear();
    ReadNumberList32(R, friends);
}

} // namespace planora
