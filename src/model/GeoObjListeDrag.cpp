// Mouse state, dragging, animation, blinking and temporary visibility of the drawing.
#include "model/DerivedInterfaces.h"
#include "model/GParentObj.h"
#include "model/GeoObjListe.h"

#include "math/MathBasics.h"
#include "platform/Settings.h"

#include <algorithm>
#include <unordered_set>

namespace planora {

namespace {
// Every stick with one end in the drag list pulls its other end along, whatever was dragged: a
// plain far end becomes a temporary child of the end already in the list (a second parent when
// it was collected later, so that a rigid triangle turns about the dragged corner). A drag that
// moves free points directly moves those itself.
void FollowStickEnds(TObjPtrList& List, bool byFreePoints)
{
    std::unordered_set<const TGeoObj*> visited;
    for (int i = 0; i < List.Count(); ++i) {
        TGeoObj* cur = List[i];
        if (!cur->IsKindOf("TGPoint"))
            continue;
        visited.insert(cur);
        for (int k = 0; k < cur->Children.Count(); ++k) {
            const TGeoObj* S = cur->Children[k];
            if (S == nullptr || !S->IsExactlyNamed("TGFixLine") || S->Parent.Count() < 2)
                continue;
            TGeoObj* F = S->Parent[0] == cur ? S->Parent[1] : S->Parent[0];
            if (F == nullptr || !F->IsExactlyNamed("TGPoint") || F->Parent.Contains(cur) || cur->Parent.Contains(F))
                continue;
            const int at = List.IndexOf(F);
            if (at < 0) {
                F->BecomesChildOf(cur);
                F->TGeoObj::FillDragList(List);
            } else if (at > i && !visited.contains(F) && !(byFreePoints && F->Parent.IsEmpty()) &&
                       !F->IsAncestorOf(cur)) {
                F->BecomesChildOf(cur);
            }
        }
    }
}
} // namespace

void TGeoObjListe::WriteLastMousePos(TPoint P)
{
    const TPoint D{P.x - FLastMousePos.x, P.y - FLastMousePos.y};
    const long long dot = static_cast<long long>(D.x) * FLastMouseMove.x + static_cast<long long>(D.y) * FLastMouseMove.y;
    MouseGoes = dot == 0 ? TMouseDir::NoMove : dot < 0 ? TMouseDir::BackMove : TMouseDir::ForwardMove;
    FLastMouseMove = D;
    LogLastMouse_dx = D.x / Fe1x;
    LogLastMouse_dy = D.y / Fe2y;
    GetLogCoords(P.x, P.y, LogLastMouse_X, LogLastMouse_Y);
    FLastMousePos = P;
}

void TGeoObjListe::FillDragList(TGeoObj* DrObj)
{
    if (!IsMember(DrObj))
        DrObj = nullptr;
    ResetDragList(true);
    SetDraggedObj(DrObj);
    if (DrObj == nullptr)
        return;
    const IArea* area = AsArea(DrObj);
    const bool areaDrag = area != nullptr;
    if (areaDrag) {
        const double q = area->Quant();
        LastQJumpX = RoundToMultiple(LogLastMouse_X, q);
        LastQJumpY = RoundToMultiple(LogLastMouse_Y, q);
    }
    DrObj->FillDragList(DragList);
    const bool byFreePoints = areaDrag || DrObj->DragsItsFreePoints();
    FollowStickEnds(DragList, byFreePoints);
    std::vector<TGeoObj*> cycle;
    if (!DragList.SortByDependencies(&cycle))
        Log(QStringLiteral("FillDragList: parent cycle of %1 objects in the drag list.").arg(cycle.size()));
    // A dynamic locus follows the drag only when something else than the dragged object drives it.
    DragList.RemoveIf([DrObj](const TGeoObj* GO) {
        const ILocusLine* locus = GO->IsExactlyNamed("TGLocLine") ? AsLocusLine(GO) : nullptr;
        return locus && locus->OLStatus() > 0 && !(GO->Parent.Count() > 0 && GO->Parent[0] != DrObj);
    });
    if (byFreePoints)
        DragList.BringFreePointsToListStart();
    DragList.BringSetsquareToListStart();
}

std::vector<TGeoObj*> TGeoObjListe::StickPartners(const TGeoObj* P)
{
    std::vector<TGeoObj*> partners;
    for (int i = 0; i < P->Children.Count(); ++i) {
        const TGeoObj* S = P->Children[i];
        if (S == nullptr || !S->IsExactlyNamed("TGFixLine") || S->Parent.Count() < 2)
            continue;
        TGeoObj* Q = S->Parent[0] == P ? S->Parent[1] : S->Parent[0];
        if (Q && Q != P && Q->IsExactlyNamed("TGPoint") &&
            std::find(partners.begin(), partners.end(), Q) == partners.end())
            partners.push_back(Q);
    }
    return partners;
}

void TGeoObjListe::ResetDragList(bool Unflag)
{
    // A drag makes the far ends of sticks temporary children of the near ends; two plain points
    // joined by a stick are partners without a link, so every such link goes again here.
    for (int i = 0; i < DragList.Count(); ++i) {
        TGeoObj* GO = DragList[i];
        if (!IsMember(GO) || !GO->IsExactlyNamed("TGPoint"))
            continue;
        for (TGeoObj* partner : StickPartners(GO))
            if (GO->Parent.Contains(partner))
                GO->TGeoObj::Stops2BeChildOf(partner);
    }
    DragList.Clear();
    if (Unflag)
        for (int i = Count() - 1; i >= 0; --i)
            Items(i)->WriteIsFlagged(false);
    m_draggedNum = 0;
    m_updatingLocLineNum = 0;
}

void TGeoObjListe::ResetAllMarks()
{
    for (int i = 0; i <= LastValidObjIndex; ++i)
        Items(i)->SetBit(gsMarked, false);
}

void TGeoObjListe::MoveAreaPoints(TGeoObj* area, double q, bool rotate, double prevX, double prevY)
{
    // The free points lead the drag list of an area or a line; they are moved (or turned) directly.
    auto eachFreePoint = [this](auto&& move) {
        for (int i = 0; i < DragList.Count(); ++i) {
            TGeoObj* P = DragList[i];
            if (!P->IsExactlyNamed("TGPoint") || !P->Parent.IsEmpty())
                break;
            P->EraseIt();
            move(P);
            P->UpdateScreenCoords();
            P->DrawIt();
        }
    };
    const bool quantised = q >= Eps;
    if (rotate) {
        double mx = area->X, my = area->Y;
        if (area->Parent.Count() == 1) {
            const TGeoObj* border = area->Parent[0];
            if (border->IsKindOf("TGPolygon")) {
                mx = border->X;
                my = border->Y;
            } else if (border->IsKindOf("TGCircle")) {
                mx = border->GetValue(gvX);
                my = border->GetValue(gvY);
            }
        }
        const double delta =
            quantised ? 0.0 : SignedAngleFromTo(prevX - mx, prevY - my, LogLastMouse_X - mx, LogLastMouse_Y - my);
        if (!std::isfinite(delta) || delta == 0.0)
            return;
        eachFreePoint([&](TGeoObj* P) {
            double rx = 0, ry = 0;
            RotateVector(P->X - mx, P->Y - my, delta, rx, ry);
            P->X = mx + rx;
            P->Y = my + ry;
        });
        return;
    }
    double dx = LogLastMouse_dx, dy = LogLastMouse_dy;
    if (quantised) {
        // The area jumps by whole steps: only when the rounded mouse position has moved on.
        const double jx = RoundToMultiple(LogLastMouse_X, q), jy = RoundToMultiple(LogLastMouse_Y, q);
        dx = dy = 0.0;
        if (std::abs(jx - LastQJumpX) > q / 2 || std::abs(jy - LastQJumpY) > q / 2) {
            dx = jx - LastQJumpX;
            dy = jy - LastQJumpY;
            LastQJumpX = jx;
            LastQJumpY = jy;
        }
    }
    if (dx == 0.0 && dy == 0.0)
        return;
    eachFreePoint([&](TGeoObj* P) {
        P->X += dx;
        P->Y += dy;
    });
}

void TGeoObjListe::DragObjects(int wx, int wy, bool rotate)
{
    if (DragList.IsEmpty())
        return;
    if (CoSysCount() > 0 && DragList[0] == Items(0)) {
        // Dragging the origin moves the whole drawing; the host rescales and repaints.
        WriteWindowOrigin(TPoint{wx, wy});
        if (HostWinHandle)
            HostWinHandle->send(MSG_GEO_COMMAND, CMD_DRAG_MODE, LP_RESCALE_REPAINT);
        return;
    }
    const double prevX = LogLastMouse_X, prevY = LogLastMouse_Y;
    WriteLastMousePos(TPoint{wx, wy});
    TGeoObj* dragged = DraggedObj();
    if (const IArea* area = dragged ? AsArea(dragged) : nullptr) {
        MoveAreaPoints(dragged, area->Quant(), rotate, prevX, prevY);
    } else if (dragged && dragged->DragsItsFreePoints()) {
        MoveAreaPoints(dragged, 0.0, false, prevX, prevY);
    } else if (Settings().LocusRecState == 4 && dragged && dragged->IsA<TGParentObj>()) {
        TGeoObj* carrier = nullptr;
        if (static_cast<TGParentObj*>(dragged)->IsLineBound(carrier) && carrier)
            carrier->Redraw(true);
    }
    const bool buffered = EnsureBackBuffer();
    const TermWorkScope step(&Terms());
    for (int i = 0; i < DragList.Count(); ++i)
        if (TGeoObj* GO = DragList[i]; buffered || IsValidMember(GO))
            UpdateWithinBudget(GO);
    if (GroupList)
        GroupList->UpdateConditions();
    if (!buffered)
        UpdateGroupVisibility();
    // From scratch also without a back buffer: erasing each object and drawing it again leaves
    // fragments of antialiased edges and wipes what lay under it.
    DrawFirstObjects(LastValidObjIndex, true);
}

TGParentObj* TGeoObjListe::AnimationSource() const
{
    TGeoObj* GO = GetObj(m_animationSourceNum);
    return GO && GO->IsA<TGParentObj>() ? static_cast<TGParentObj*>(GO) : nullptr;
}

void TGeoObjListe::WriteAnimationSource(TGParentObj* Src)
{
    if (Src == AnimationSource())
        return;
    m_animationSourceNum = Src ? Src->GeoNum() : 0;
    if (Src && Src->AniStep() < Eps)
        Src->SetAniParams(Src->AniMinValue(), Src->AniValue(), Src->AniMaxValue(), DefAniStep);
    if (HostWinHandle)
        HostWinHandle->post(MSG_GEO_COMMAND, CMD_DRAG_MODE, LP_ANI_SOURCE_CHANGED);
}

int TGeoObjListe::Animate(int Mode)
{
    TGParentObj* S = AnimationSource();
    if (S == nullptr || DragList.IsEmpty() || DragList[0] != S)
        return 0;
    SetDraggedObj(nullptr);
    // One step is one update: the value's consequences and the paint share one budget.
    const TermWorkScope step(&Terms());
    int result = Mode;
    if (IsAnimationMode(Mode)) {
        const double Min = S->AniMinValue();
        const double Max = S->AniMaxValue();
        TGeoObj* carrier = nullptr;
        const bool closed = S->IsLineBound(carrier) && carrier && carrier->IsA<TGParentObj>() &&
                            static_cast<TGParentObj*>(carrier)->IsClosedLine();
        double V = S->AniValue();
        if (Mode == CMD_ANI_BACKWARD) {
            V -= S->AniStep();
            if (V <= Min) {
                if (closed)
                    V += Max - Min;
                else
                    result = 0;
            }
        } else {
            V += S->AniStep();
            if (V >= Max) {
                if (closed)
                    V -= Max - Min;
                else
                    result = 0;
            }
        }
        S->SetAniValue(S->ClampToAniRange(V));
    }
    if (GroupList)
        GroupList->UpdateConditions();
    Repaint();
    return result;
}

void TGeoObjListe::StartBaseObjBlinking(bool OBE)
{
    for (int i = CoSysCount(); i <= LastValidObjIndex; ++i) {
        TGeoObj* GO = Items(i);
        if (GO->IsExactlyNamed("TGPoint") || GO->IsExactlyNamed("TGBaseLine") || GO->IsExactlyNamed("TGBaseCircle"))
            GO->InitBlinking(OBE);
    }
}

void TGeoObjListe::ToggleBlinkingObjs()
{
    // Each phase is painted from scratch: the background colour cannot give back what lay under
    // a blinking object, and drawing over the picture again darkens antialiased edges.
    IsBlinkOn = !IsBlinkOn;
    m_blinkCycling = true;
    Repaint();
}

void TGeoObjListe::EndBlinkingMode()
{
    m_blinkCycling = false;
    bool mayBeErased = false;
    for (int i = 0; i <= LastValidObjIndex; ++i) {
        TGeoObj* GO = Items(i);
        if (!GO->IsBlinking())
            continue;
        GO->WriteIsBlinking(false);
        if (!IsBlinkOn)
            mayBeErased = true;
    }
    if (mayBeErased)
        Repaint();
}

void TGeoObjListe::EraseGroupMarks()
{
    for (const auto& item : Store())
        item->WriteIsGrouped(false);
}

void TGeoObjListe::EraseMakMarks()
{
    for (int i = 0; i <= LastValidObjIndex; ++i) {
        TGeoObj* GO = Items(i);
        if (!GO->IsMakMarked() && !GO->IsFlagged())
            continue;
        GO->EraseIt();
        GO->SetBit(gsMakMarked | gsFlagged, false);
        GO->DrawIt();
    }
}

void TGeoObjListe::MakeHiddenObjectsTempVisible()
{
    for (int i = 0; i <= LastValidObjIndex; ++i) {
        TGeoObj* GO = Items(i);
        // An object its hidden group hides is hidden too, though it shows always.
        if ((GO->ShowsAlways() && IsGroupVis(GO->Groups())) || GO->IsKindOf("TGaugePoint"))
            continue;
        GO->WriteShowsOnlyNow(true);
    }
}

int TGeoObjListe::HideHiddenObjects()
{
    int n = 0;
    for (const auto& item : Store())
        if (item->ShowsOnlyNow()) {
            item->WriteShowsOnlyNow(false);
            ++n;
        }
    return n;
}

} // namespace planora
