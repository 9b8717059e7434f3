// Simulated drags of the drawing: every free point, bound point and slider is moved to random
// places and put back exactly afterwards, so that an exercise check can test its condition on
// many instances of the construction without changing it.
#include "model/DerivedInterfaces.h"
#include "model/GParentObj.h"
#include "model/GeoObjListe.h"

#include "math/MathBasics.h"

#include <algorithm>
#include <cmath>

namespace planora {

namespace {

enum class SimKind {
    None,       // not simulated: recomputed only
    Slider,     // its value
    Bound,      // a plain point bound to a carrier: its parameter
    Free,       // a plain point without parents: its world position
    Follower,   // a plain point held by other points (sticks): recomputed, it follows them
};

bool IsSimulated(const TGeoObj* GO)
{
    return GO->IsExactlyNamed("TGPoint") || GO->IsExactlyNamed("TGNumberObj");
}

SimKind KindOf(TGeoObj* GO)
{
    if (GO->IsExactlyNamed("TGNumberObj"))
        return SimKind::Slider;
    if (!GO->IsExactlyNamed("TGPoint"))
        return SimKind::None;
    TGeoObj* carrier = nullptr;
    if (static_cast<TGParentObj*>(GO)->IsLineBound(carrier) && carrier)
        return SimKind::Bound;
    return GO->Parent.IsEmpty() ? SimKind::Free : SimKind::Follower;
}

// The state a move is made of: the value, the carrier parameter or the position (x, y).
void ReadState(TGeoObj* GO, SimKind kind, double& a, double& b)
{
    a = b = 0.0;
    switch (kind) {
    case SimKind::Slider: a = static_cast<TGParentObj*>(GO)->AniValue(); break;
    case SimKind::Bound: a = static_cast<TGParentObj*>(GO)->BoundParam(); break;
    case SimKind::Free:
    case SimKind::Follower:
        a = GO->X;
        b = GO->Y;
        break;
    case SimKind::None: break;
    }
}

} // namespace

void TGeoObjListe::SimInit()
{
    EndSimulation();   // a second SimInit would record the random positions of the first
    m_simOpen = true;
    // A pending mouse drag would pull the points to the mouse on every recomputation.
    SetDraggedObj(nullptr);
    std::vector<TGeoObj*> simulated;
    for (int i = CoSysCount(); i <= LastValidObjIndex; ++i)
        if (IsSimulated(Items(i)))
            simulated.push_back(Items(i));
    if (QFA.size() != simulated.size())
        QFA.assign(simulated.size(), {});
    // Every state is saved before any link is added: a partner that becomes a follower below is
    // put back as what it was.
    for (size_t row = 0; row < simulated.size(); ++row)
        ReadState(simulated[row], KindOf(simulated[row]), QFA[row][4], QFA[row][5]);
    // The partners of a free point follow it. The link always runs from the earlier to the later
    // object, so the list stays in dependency order.
    for (TGeoObj* P : simulated) {
        if (KindOf(P) != SimKind::Free)
            continue;
        for (TGeoObj* Q : StickPartners(P)) {
            if (P->Parent.Contains(Q) || Q->Parent.Contains(P))
                continue;
            TGeoObj* parent = IndexOf(Q) < IndexOf(P) ? Q : P;
            TGeoObj* child = parent == P ? Q : P;
            child->BecomesChildOf(parent);
            m_simAddedLinks.emplace_back(child->GeoNum(), parent->GeoNum());
            if (child == P)
                break;   // P follows now and leads no partner of its own
        }
    }
}

void TGeoObjListe::SimDrag(bool ShowSim, int SimMode)
{
    // 1. Start and end of every simulated object's move.
    size_t row = 0;
    for (int i = CoSysCount(); i <= LastValidObjIndex && row < QFA.size(); ++i) {
        TGeoObj* GO = Items(i);
        if (!IsSimulated(GO))
            continue;
        auto& q = QFA[row++];
        const SimKind kind = KindOf(GO);
        double curA = 0.0, curB = 0.0;
        ReadState(GO, kind, curA, curB);
        if (SimMode == 2) {
            q[0] = q[4];
            q[1] = q[5];
            q[2] = curA;
            q[3] = curB;
            continue;
        }
        q[0] = curA;
        q[1] = curB;
        if (SimMode == 1) {
            q[2] = q[4];
            q[3] = q[5];
            continue;
        }
        q[2] = curA;
        q[3] = curB;
        if (kind == SimKind::Slider) {
            const auto* S = static_cast<TGParentObj*>(GO);
            q[2] = RandomBetween(S->AniMinValue(), S->AniMaxValue());
        } else if (kind == SimKind::Bound) {
            TGeoObj* carrier = nullptr;
            static_cast<TGParentObj*>(GO)->IsLineBound(carrier);
            if (carrier->IsA<TGParentObj>())
                q[2] = static_cast<TGParentObj*>(carrier)->GetRandomParam();
        } else if (kind == SimKind::Free) {
            q[2] = RandomBetween(FxMin, FxMax);
            q[3] = RandomBetween(FyMin, FyMax);
        }
    }

    // 2. The move, in one step or in SimStepCount visible steps. std::lerp gives the end exactly
    // at t = 1, so a move back restores the saved state bit for bit.
    const int steps = ShowSim ? SimStepCount : 1;
    for (int k = 1; k <= steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        row = 0;
        const TermWorkScope step(&Terms());
        for (int i = CoSysCount(); i <= LastValidObjIndex; ++i) {
            TGeoObj* GO = Items(i);
            const bool hasRow = IsSimulated(GO) && row < QFA.size();
            const std::array<double, 6>* q = hasRow ? &QFA[row++] : nullptr;
            const SimKind kind = q ? KindOf(GO) : SimKind::None;
            switch (kind) {
            case SimKind::Slider:
                static_cast<TGParentObj*>(GO)->SetLinePosition(std::lerp((*q)[0], (*q)[2], t));
                GO->UpdateScreenCoords();
                break;
            case SimKind::Bound:
                static_cast<TGParentObj*>(GO)->SetBoundParam(std::lerp((*q)[0], (*q)[2], t));
                GO->UpdateParams();
                break;
            case SimKind::Free:
                GO->X = std::lerp((*q)[0], (*q)[2], t);
                GO->Y = std::lerp((*q)[1], (*q)[3], t);
                GO->UpdateScreenCoords();
                break;
            case SimKind::Follower:
            case SimKind::None: GO->UpdateParams(); break;
            }
        }
        if (ShowSim)
            DrawFirstObjects(LastValidObjIndex, true);
    }
}

void TGeoObjListe::EndSimulation()
{
    if (m_simOpen)
        SimClose();
}

void TGeoObjListe::SimClose()
{
    m_simOpen = false;
    // Only the links SimInit made are removed: links the construction had before stay.
    for (const auto& [childNum, parentNum] : m_simAddedLinks) {
        TGeoObj* child = GetObj(childNum);
        TGeoObj* parent = GetObj(parentNum);
        if (child && parent && child->Parent.Contains(parent))
            child->TGeoObj::Stops2BeChildOf(parent);
    }
    m_simAddedLinks.clear();
    SimDrag(false, 1);
    Repaint();
    QFA.clear();
    QFA.shrink_to_fit();
}

TGeoObj* TGeoObjListe::CheckControl() const
{
    for (int i = CoSysCount(); i <= std::min(LastValidObjIndex, Count() - 1); ++i)
        if (AsCheckControl(Items(i)))
            return Items(i);
    return nullptr;
}

int TGeoObjListe::CheckSolution(const std::vector<TGeoObj*>& Objects)
{
    ICheckControl* check = AsCheckControl(CheckControl());
    return check ? check->CheckSolution(Objects) : 3;
}

} // namespace planora
