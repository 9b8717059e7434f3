/*
 * Gives default answers to the animation, carrier and menu calls of objects that can have
 * children. Optional abilities are declined with false, while the animation calls that need a
 * value of the object's own end in AbstractCall, so a class that controls an animation has to
 * override them. The clamp works through the virtual range readers and follows a subclass's own
 * limits. AdoptChildrenOf stands apart: it rewires parent and child lists together.
 */
#include "model/GParentObj.h"

#include "model/GeoObjListe.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>

namespace planora {

double TGParentObj::ReadAniMinValue() const
{
    return 0.0;
}

double TGParentObj::ReadAniMaxValue() const
{
    return 1.0;
}

double TGParentObj::ReadAniValue() const
{
    // No return follows, so the function relies on control not coming back from this call.
    AbstractCall("GetAniValue");
}

void TGParentObj::WriteAniValue(double /*V*/)
{
    AbstractCall("SetAniValue");
}

TPoint TGParentObj::GetAnchorPos(double /*X*/, double /*Y*/)
{
    // The arguments are ignored: X and Y are the object's own world anchor. Without a drawing the
    // last screen position serves instead.
    int wx = scrx, wy = scry;
    if (ObjList)
        ObjList->GetWinCoords(X, Y, wx, wy);
    return TPoint{wx + 10, wy + 10};
}

bool TGParentObj::IsLineBound(TGeoObj*& /*TL*/) const
{
    return false;
}

bool TGParentObj::CanControlAnimation() const
{
    return false;
}

bool TGParentObj::IsClosedLine() const
{
    return false;
}

QString TGParentObj::AniCtrlObjName() const
{
    return Name();
}

void TGParentObj::ResetOLCPList(TVector3List& /*PointList*/) const
{
    if (ObjList)
        ObjList->Log(QStringLiteral("ERROR: Carrier line %1 is unable to reset OLCP list.").arg(Name()));
}

bool TGParentObj::GetCoordsFromParam(double /*param*/, double& /*px*/, double& /*py*/) const
{
    return false;
}

bool TGParentObj::GetParamFromCoords(double /*px*/, double /*py*/, double& /*param*/) const
{
    return false;
}

double TGParentObj::GetRandomParam()
{
    return GlobalRandom().Random();
}

bool TGParentObj::SetLinePosition(double /*tv*/)
{
    return false;
}

void TGParentObj::SetAniParams(double /*vmin*/, double /*vact*/, double /*vmax*/, double /*vstep*/)
{
    AbstractCall("SetAniParams");
}

bool TGParentObj::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_NAMEABLE || ClassGroupId == CG_PARENT_OBJ || TGeoObj::IsCompatibleWith(ClassGroupId);
}

void TGParentObj::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    // Clearing comes first, so an override must call this method before it adds entries of its
    // own.
    Menu.Clear();
    auto click = [this](int tag) { PopupItemClick(tag); };
    Menu.Add(QStringLiteral("Verbergen"), CMD_HIDE_OBJECT, click);
    if (ShowNameInNameObj()) {
        Menu.Add(QStringLiteral("Umbenennen..."), CMD_NAME_OBJECT, click);
        Menu.Add(QStringLiteral("Name verbergen"), CMD_HIDE_NAME, click);
    } else {
        Menu.Add(QStringLiteral("Benennen..."), CMD_NAME_OBJECT, click);
    }
    Menu.Add(QStringLiteral("-"), 0, nullptr);
    Menu.Add(QStringLiteral("Farbe..."), CMD_CHOOSE_COLOUR, click);
}

double TGParentObj::ClampToAniRange(double V) const
{
    const double vmax = AniMaxValue();
    // Written as a negation so that a NaN also ends at the upper limit. With the range 0 to 1, 1.5
    // gives 1 and -0.2 gives 0.
    if (!(vmax >= V))
        return vmax;
    const double vmin = AniMinValue();
    return V < vmin ? vmin : V;
}

void TGParentObj::ChangeAniSpeed(double sf)
{
    // Faster stops at 0.1, slower at 1e-5: a step beyond them is only never pushed further.
    constexpr double MaxSpedUpStep = 0.1, MinSlowedDownStep = 1e-5;
    // Only the size of sf counts; copysign keeps the direction. A step of -0.02 with factor 3
    // becomes -0.06, with factor 10 it stops at -0.1. A step of zero stays zero.
    const double f = std::abs(sf);
    const double a = std::abs(FAniStep);
    if (f > 1.0 && a < MaxSpedUpStep)
        FAniStep = std::copysign(std::min(a * f, MaxSpedUpStep), FAniStep);
    else if (f < 1.0 && a > MinSlowedDownStep)
        FAniStep = std::copysign(std::max(a * f, MinSlowedDownStep), FAniStep);
}

void TGParentObj::AdoptChildrenOf(TGeoObj* GO)
{
    if (GO == nullptr || GO == this)
        return;
    for (int i = 0; i < GO->Children.Count(); ++i) {
        TGeoObj* c = GO->Children[i];
        if (c == nullptr || c == this)
            continue;
        const int at = c->Parent.IndexOf(GO);
        if (at < 0) {
            if (ObjList)
                ObjList->Log(QStringLiteral("Fatal relation error: missing parent %1 in child %2")
                                 .arg(GO->Name(), c->Name()));
            continue;
        }
        // Put keeps the slot, so parents A, GO, B become A, this, B. If this object is already a
        // parent, GO's entry is removed instead, which avoids naming it twice.
        if (c->Parent.Contains(this))
            c->Parent.Delete(at);
        else
            c->Parent.Put(at, this);
        Children.Add(c);
    }
    // A skipped child never had the parent entry, so dropping it from GO's list mends a one-sided
    // link. This object itself stays a child of GO when it is one.
    const bool selfIsChild = GO->Children.Contains(this) && Parent.Contains(GO);
    GO->Children.Clear();
    if (selfIsChild)
        GO->Children.Add(this);
}

} // namespace planora
