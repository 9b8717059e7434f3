// The Riemann sum: the count term, lower and upper sums, the staircase, siblings and their order,
// context menu and file element.
#include "constructions/GIntArea.h"

#include "constructions/DerivedTexts.h"
#include "model/GeoObjListe.h"
#include "model/XmlAttr.h"
#include "platform/Settings.h"
#include "support/GlobVars.h"

#include <algorithm>
#include <cmath>

namespace planora {

namespace {

// The fewest significant digits a slider shows its value with.
constexpr int ShownDigits = 3;

// The count of a value of at least 1: its whole part, or the next whole number when the value
// shown with the digits of a slider already reads as that one (a slider at 15.997 reads "16").
double CountOf(double value)
{
    // Each factor of ten in the value moves the last shown digit. For 15.997 the exponent is 1,
    // the unit is 0.1 and the value shown is 16.0, so the count is 16; 15.94 shows as 15.9 and
    // stays at 15.
    const double whole = std::trunc(value);
    const double unit = std::pow(10.0, std::floor(std::log10(value)) - (ShownDigits - 1));
    const double shown = std::round(value / unit) * unit;
    return shown >= whole + 1.0 ? whole + 1.0 : whole;
}

} // namespace

void TGRiemannArea::Init(TGeoObjListe* iObjList, TGeoObj* iF1, TGeoObj* iA, TGeoObj* iB, int iRType,
                         const QString& iIntCount)
{
    TGIntArea::Init(iObjList, iF1, nullptr, iA, iB);
    FRType = iRType;
    // The term comes before UpdateParams, which evaluates it again for the count. An exception
    // from any of the three steps leaves the object in place but marked invalid.
    try {
        SetNewIntCountTerm(iIntCount);
        UpdateParams();
        DrawIt();
    } catch (const std::exception&) {
        WriteDataValid(false);
    }
}

QString TGRiemannArea::IntervalStr() const
{
    // The number stands in only when there is neither a source text nor a compiled tree; a
    // compiled term with an empty source gives the empty string.
    const QString s = FIntCTerm.Term().source_str;
    return s.isEmpty() && FIntCTerm.Term().baum == nullptr ? QString::number(FIntCount) : s;
}

void TGRiemannArea::SetIntCount(int n)
{
    // An unchanged count keeps the computed points, but only when the array already has the
    // matching size. While loading, or without a list, the arrays are always set up anew.
    if (n == FIntCount && ObjList != nullptr && !ObjList->IsLoading() && Points.size() == static_cast<size_t>(n) + 1)
        return;
    FIntCount = std::clamp(n, 1, std::max(1, Settings().MaxRiemannIntervals));
    // n rectangles need n left ends plus the closing right end, and an outline of two top corners
    // each plus two points on the axis. A count of 4 gives 5 points and 10 outline entries.
    Points.assign(static_cast<size_t>(FIntCount) + 1, TFloatPoint{});
    IntPtList.assign(2 * static_cast<size_t>(FIntCount) + 2, TPoint{});
}

bool TGRiemannArea::SetIntCountFrom(double value)
{
    // An infinite or undefined value is refused and the former count stays. A finite one is always
    // accepted after clamping, so 0 or -3 gives one interval and CountOf's logarithm stays
    // defined.
    if (!std::isfinite(value))
        return false;
    // Clamped while it is a double: a huge count must not overflow the integer.
    const double limit = std::max(1, Settings().MaxRiemannIntervals);
    SetIntCount(static_cast<int>(CountOf(std::clamp(value, 1.0, limit))));
    return true;
}

void TGRiemannArea::SetNewIntCountTerm(const QString& nt)
{
    // Validity is set first and taken back on failure. The chain below stops at the first step
    // that fails, so a term that cannot be evaluated leaves the old count and arrays untouched.
    WriteDataValid(true);
    double v = 0;
    try {
        if (!FIntCTerm.SetNew(nt) || !FIntCTerm.Calculate(0, v) || !SetIntCountFrom(v))
            WriteDataValid(false);
    } catch (const std::exception&) {
        WriteDataValid(false);
    }
}

void TGRiemannArea::WriteRiemannType(int value)
{
    // Every height depends on the type, so a real change recomputes the whole sum. Nothing is
    // drawn here.
    if (value == FRType)
        return;
    FRType = value;
    UpdateParams();
}

// ===================================================================== update

void TGRiemannArea::UpdateParams()
{
    // Starts out valid; each early return below takes that back. The count is evaluated anew on
    // every update because its term can follow other objects, such as a slider.
    WriteDataValid(true);
    double v = 0;
    TGFunktion* G = F1();
    // A named object, so that it lasts to the end of the method and spans both the count term and
    // the search for the extremes.
    const TermWorkScope work(ObjList != nullptr ? &ObjList->Terms() : nullptr, this);
    if (ObjList == nullptr || G == nullptr || Parent[0] == nullptr || Parent[1] == nullptr ||
        !FIntCTerm.Calculate(0, v) || !SetIntCountFrom(v) || (FRType != LowerSum && FRType != UpperSum)) {
        WriteDataValid(false);
        return;
    }
    FxA = Parent[0]->X;
    FxB = Parent[1]->X;
    const int n = FIntCount;
    // The width keeps the sign of FxB - FxA: from 4 to 0 with 4 intervals it is -1, which also
    // turns the sign of FIntVal.
    const double h = (FxB - FxA) / n;
    const double steps = MaxSumSteps / n;   // the bound holds for the whole sum
    double s = 0;
    for (int i = 0; i < n; ++i) {
        // Multiplying instead of adding h again and again keeps rounding errors from piling up
        // over many intervals.
        const double x = FxA + i * h;
        double e = 0;
        const bool ok =
            FRType == LowerSum ? G->GetMinValueIn(x, x + h, e, steps) : G->GetMaxValueIn(x, x + h, e, steps);
        // One interval without an extreme spoils the whole sum. The points before it are already
        // overwritten, but the value and the screen outline are not.
        if (!ok) {
            WriteDataValid(false);
            return;
        }
        Points[static_cast<size_t>(i)] = TFloatPoint{x, e};
        s += e;
    }
    // Since all widths are equal, the heights are summed first and multiplied once.
    FIntVal = s * h;
    // The last entry serves only as the right end of the last rectangle; its y is not a height.
    Points[static_cast<size_t>(n)].x = FxB;
    // The reference point lies midway between the ends at half the mean height. Heights 1 and 4
    // give s = 5 and Y = 5 / 4 = 1.25, half of 2.5.
    X = (FxA + FxB) / 2;
    Y = s / (2.0 * n);
    UpdateScreenCoords();
}

void TGRiemannArea::UpdateScreenCoords()
{
    // The loop below indexes both arrays by FIntCount, so a size that does not match must stop
    // here.
    if (!DataValid() || ObjList == nullptr || Points.size() != static_cast<size_t>(FIntCount) + 1)
        return;
    const int n = FIntCount;
    // Clamping keeps every rectangle's part inside the window exact: the edges are axis-parallel.
    IntPtList[0] = ClippedScreenPoint(FxA, 0);
    // Rectangle i owns entries 2i+1 and 2i+2, its left and right top corners. With n = 2 the
    // outline is axis, two corners, two corners, axis: entries 0 to 5.
    for (int i = 0; i < n; ++i) {
        const TFloatPoint& P = Points[static_cast<size_t>(i)];
        IntPtList[static_cast<size_t>(2 * i + 1)] = ClippedScreenPoint(P.x, P.y);
        // The right corner takes the x of the next point, so neighbouring rectangles meet in the
        // same pixel column.
        IntPtList[static_cast<size_t>(2 * i + 2)] = ClippedScreenPoint(Points[static_cast<size_t>(i) + 1].x, P.y);
    }
    IntPtList[static_cast<size_t>(2 * n + 1)] = ClippedScreenPoint(FxB, 0);
    // An outline from which no region can be built makes the object invalid even though the sum
    // itself was found.
    WriteDataValid(BuildRegion());
}

bool TGRiemannArea::BuildRegion()
{
    return SetRegionFrom(IntPtList);
}

void TGRiemannArea::DrawBorders()
{
    TCanvas& C = *ObjList->TargetCanvas();
    C.Polygon(IntPtList);
    const int axis = IntPtList.empty() ? 0 : IntPtList[0].y;
    // The outer edges belong to the polygon already. Entry 2i is the right top corner of the
    // rectangle before border i, so for n = 3 the lines start at entries 2 and 4.
    for (int i = 1; i < FIntCount; ++i) {
        const TPoint& p = IntPtList[static_cast<size_t>(2 * i)];
        C.MoveTo(p.x, p.y);
        C.LineTo(p.x, axis);
    }
}

// ===================================================================== siblings

bool TGRiemannArea::HasSameDataAs(const TGeoObj* GO) const
{
    if (GO == nullptr || !GO->IsA<TGRiemannArea>() || GO->Parent.Count() != Parent.Count())
        return false;
    const auto* R = static_cast<const TGRiemannArea*>(GO);
    // The counts are compared, not their terms: two areas that both have 5 intervals match here
    // even if one takes them from a slider. HasSibling is stricter and compares the terms too.
    if (R->FIntCount != FIntCount || R->FRType != FRType)
        return false;
    for (int i = 0; i < Parent.Count(); ++i)
        if (GO->Parent[i] != Parent[i])
            return false;
    return true;
}

bool TGRiemannArea::HasSibling(TGeoObj*& GO) const
{
    // Cleared first, so a caller finds null whenever the answer is false.
    GO = nullptr;
    for (int i = 0; ObjList && i <= ObjList->LastValidObjIndex; ++i) {
        TGeoObj* O = ObjList->Items(i);
        if (O == this || !O->IsExactly<TGRiemannArea>() || O->Parent.Count() != Parent.Count())
            continue;
        const auto* R = static_cast<const TGRiemannArea*>(O);
        // A sibling is the other kind of sum over the same parents, with the same count and the
        // same term for it.
        if (R->FIntCount != FIntCount || R->FRType == FRType || !R->FIntCTerm.HasSameDataAs(FIntCTerm))
            continue;
        bool same = true;
        for (int k = 0; same && k < Parent.Count(); ++k)
            same = O->Parent[k] == Parent[k];
        if (same) {
            GO = O;
            return true;
        }
    }
    return false;
}

void TGRiemannArea::SortSiblings()
{
    TGeoObj* other = nullptr;
    if (ObjList == nullptr || !HasSibling(other))
        return;
    TGeoObj* upper = FRType == UpperSum ? this : other;
    TGeoObj* lower = upper == this ? other : this;
    const int iu = ObjList->IndexOf(upper), il = ObjList->IndexOf(lower);
    // Only an upper sum listed after its lower sum is moved, to the place of the lower one; the
    // opposite order is left as it is.
    if (iu > il)
        ObjList->MoveObject(iu, il);
}

// ===================================================================== state

void TGRiemannArea::SaveState()
{
    TGIntArea::SaveState();
    for (const TPoint& p : IntPtList) {
        Old_Data.push(static_cast<std::int32_t>(p.x));
        Old_Data.push(static_cast<std::int32_t>(p.y));
    }
    for (const TFloatPoint& p : Points) {
        Old_Data.push(p.x);
        Old_Data.push(p.y);
    }
    // The count goes in last because RestoreState needs it first, to size the arrays before it can
    // fill them.
    Old_Data.push(static_cast<std::int32_t>(FIntCount));
}

void TGRiemannArea::RestoreState()
{
    std::int32_t n = FIntCount;
    Old_Data.pop(n);
    FIntCount = std::max(1, static_cast<int>(n));
    Points.assign(static_cast<size_t>(FIntCount) + 1, TFloatPoint{});
    IntPtList.assign(2 * static_cast<size_t>(FIntCount) + 2, TPoint{});
    // Everything comes back in the reverse of the order in SaveState: points before outline, last
    // entry before first, y before x, and the base class at the end. A change to one method needs
    // the mirrored change in the other.
    for (auto p = Points.rbegin(); p != Points.rend(); ++p) {
        Old_Data.pop(p->y);
        Old_Data.pop(p->x);
    }
    for (auto p = IntPtList.rbegin(); p != IntPtList.rend(); ++p) {
        std::int32_t x = 0, y = 0;
        Old_Data.pop(y);
        Old_Data.pop(x);
        *p = TPoint{x, y};
    }
    TGIntArea::RestoreState();
}

// ===================================================================== menu, text, file

void TGRiemannArea::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    // Calls the version of TGArea directly, so whatever TGIntArea might add stays out of this
    // menu.
    TGArea::LoadContextMenuEntriesInto(Menu);
    // The handlers hold a bare pointer to this object, so the menu must not be used after the
    // object is gone.
    auto click = [this](int tag) { PopupItemClick(tag); };
    Menu.Add(QStringLiteral("-"), 0, nullptr);
    Menu.Add(QStringLiteral("Anzahl der Teilintervalle ändern..."), CMD_EDIT_RIEMANN_COUNT, click);
    // With a sibling present, changing the type would give two areas with the same data, so the
    // entry is not offered.
    TGeoObj* sibling = nullptr;
    if (HasSibling(sibling))
        return;
    if (FRType == UpperSum)
        Menu.Add(QStringLiteral("In Untersumme verwandeln"), CMD_LOWER_SUM, click);
    else
        Menu.Add(QStringLiteral("In Obersumme verwandeln"), CMD_UPPER_SUM, click);
}

QString TGRiemannArea::GetInfo() const
{
    QString s = ObjInfoTexts(FRType != LowerSum ? OI_UpperSum : OI_LowerSum);
    InsertNameOf(this, s);
    if (Parent.Count() > 2)
        InsertNameOf(Parent[2], s);
    return s;
}

pugi::xml_node TGRiemannArea::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGIntArea::CreateObjNode(ListNode);
    if (FRType == LowerSum || FRType == UpperSum)
        xml::SetAttr(node, "type", FRType == UpperSum ? QStringLiteral("uppersum") : QStringLiteral("lowersum"));
    // The source text is written, not the number, so a count that depends on other objects still
    // does after loading.
    xml::SetAttr(node, "intervals", FIntCTerm.Term().source_str);
    return node;
}

void TGRiemannArea::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGIntArea::CreateFromDomData(iObjList, DE);
    // A missing or unknown type is read as a lower sum; upper and lower case make no difference.
    FRType = xml::Attr(DE, "type").toLower() == QStringLiteral("uppersum") ? UpperSum : LowerSum;
    // Only the source is stored at this point; AfterLoading compiles and evaluates it.
    FIntCTerm.SetSource(xml::Attr(DE, "intervals"), Rad);
}

void TGRiemannArea::AfterLoading(bool FromXML)
{
    TGIntArea::AfterLoading(FromXML);
    const QString source = FIntCTerm.Term().source_str;   // a copy: compiling resets the source
    // This sets the count and the array sizes; the heights come from UpdateParams.
    SetNewIntCountTerm(source);
}

void RegisterAreaClasses()
{
    GeoClassRegistry().Register<TGIntArea>();
    GeoClassRegistry().Register<TGRiemannArea>();
}

} // namespace planora
