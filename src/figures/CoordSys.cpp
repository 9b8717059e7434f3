/*
 * Builds, updates and draws the coordinate system, made up of an origin, two axes and two unit
 * points. BuildCoordSys inserts them in a fixed order, and the drawing code finds the axes again
 * as items 1 and 2, so that order must not change. The origin paints ticks, arrowheads, captions
 * and grid; the axes contribute colour, captions and their visibility. The tick steps dsx and dsy
 * are fitted in UpdateScreenCoords and read by DrawTicksAndGrid, so the update has to come before
 * the drawing.
 */
#include "figures/CoordSys.h"

#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "model/GeoObjListeXml.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "primitives/PrimitiveTexts.h"
#include "support/DrawPrimitives.h"
#include "support/GlobVars.h"
#include "support/TextHelpers.h"

#include <cmath>

namespace planora {

namespace {
// The numbers 11 to 15 are the ones the GetInfo methods below pass to InfoOf, so both places must
// change together.
const TextTableDefault CoordSysInfoTexts[] = {
    {11, u"?  ist der Ursprung des Koordinatensystems"},
    {12, u"?  ist die x-Achse des Koordiantensystems"},
    {13, u"?  ist die y-Achse des Koordinatensystems"},
    {14, u"?  ist der Eins-Punkt der  x-Achse"},
    {15, u"?  ist der Eins-Punkt der  y-Achse"},
};
bool g_registered = false;

// A tick number is drawn whole or not at all: one cut at the window's edge reads as another
// number ("-12" as "2").
void TickNumberOut(TCanvas& c, int x, int y, const QString& s)
{
    const TRect area = c.ClipRect();
    if (x >= area.Left && y >= area.Top && x + c.TextWidth(s) <= area.Right && y + c.TextHeight(s) <= area.Bottom)
        c.TextOut(x, y, s);
}

// Item i when it is an axis (items 1 and 2 of a drawing). A file may lack the unit points behind
// them: the ticks and the grid need the axes only.
const TGeoObj* AxisAt(const TGeoObjListe& L, int i)
{
    return L.Count() > i && L.Items(i)->IsA<TGAxis>() ? L.Items(i) : nullptr;
}

QString InfoOf(const TGeoObj* GO, int index)
{
    QString s = ObjInfoTexts(index);
    GO->InsertNameOf(GO, s);
    return s;
}

int TickDigit(double s)
{
    const double l = std::log10(s);
    return static_cast<int>(std::lround(10.0 * (l - std::trunc(l))));
}
} // namespace

// Moves up the series 1, 2, 5, 10: a step with leading digit 2 is multiplied by 2.5, others are
// doubled. So 0.2 becomes 0.5 and 0.5 becomes 1.
double GrowTickStep(double s)
{
    const int k = TickDigit(s);
    return s * (k == 3 || k == -7 ? 2.5 : 2.0);
}

// The way back down the same series: a leading 5 is divided by 2.5, others are halved, so 10 leads
// to 5, 2 and 1.
double ShrinkTickStep(double s)
{
    const int k = TickDigit(s);
    return s / (k == 7 || k == -3 ? 2.5 : 2.0);
}

// Starts from u and changes the step until b times the step is about 1 to 2. With u = 1 and b =
// 0.75 the first product is too small, and step 2 gives 1.5. With b = 10 it goes down over 0.5 and
// 0.2 to 0.1. A b that is zero, negative, infinite or not a number returns u unchanged.
double FitTickStep(double u, double b)
{
    double s = u;
    if (!(b > 0.0) || !std::isfinite(b))
        return s;
    // Each step changes s by a factor of at least 2, so 2100 steps span the whole double range.
    for (int i = 0; i < 2100 && b * s < 0.95; ++i)
        s = GrowTickStep(s);
    // Growing by 2.5 can overshoot, and this loop takes that back. With u = 1 and b = 0.45 step 2
    // gives 0.9, step 5 gives 2.25, and the result is 2 again, so the product may end slightly
    // below 0.95.
    for (int i = 0; i < 2100 && b * s > 1.95; ++i)
        s = ShrinkTickStep(s);
    return s;
}

// =================================================================== TGOrigin

void TGOrigin::Init(TGeoObjListe* iObjList, double iX, double iY, int iCSType, bool iis_visible)
{
    InitConstructed(iObjList);
    FMyColour = Settings().CoordSysColour;
    FMyShape = 1;
    FMyLineWidth = 1;
    FMyBrushStyle = bsClear;
    PatchName(QStringLiteral("O"));
    PatchStatus(iis_visible ? gsNewVisible : gsNewHidden);
    FCSType = iCSType;
    X = iX;
    Y = iY;
    // Start values of at least 1, set before UpdateParams, which replaces them only while the
    // output goes to the screen.
    dsx = dsy = std::max(1, std::abs(iCSType));
    UpdateParams();
    if (iis_visible)
        DrawIt();
}

// Needs both axes present and shown. Hiding one of them therefore also removes the ticks and the
// grid of the other.
bool TGOrigin::ShowAxis() const
{
    const TGeoObj* x = ObjList ? AxisAt(*ObjList, 1) : nullptr;
    const TGeoObj* y = ObjList ? AxisAt(*ObjList, 2) : nullptr;
    return x && y && x->ShowsAlways() && y->ShowsAlways();
}

// Position, type and grid are not compared: one origin counts as equal to another.
bool TGOrigin::HasSameDataAs(const TGeoObj* GO) const
{
    return GO && GO->IsA<TGOrigin>();
}

void TGOrigin::UpdateScreenCoords()
{
    if (!DataValid() || ObjList == nullptr)
        return;
    const TPoint o = ObjList->WindowOrigin();
    scrx = o.x;
    scry = o.y;
    // For other outputs the steps of the last screen update are kept, so the scale of the paper or
    // picture does not choose different tick numbers.
    if (ObjList->OutputStatus() == TOutputStatus::outScreen) {
        // The sign of FCSType matters for the grid but not for the step: 2 and -2 both give 2, and
        // 0 gives 1.
        const double u = FCSType != 0 ? std::abs(FCSType) : 1.0;
        dsx = FitTickStep(u, std::abs(ObjList->e1x()) / (u * Settings().ScreenPixPerCmX));
        dsy = FitTickStep(u, std::abs(ObjList->e2y()) / (u * Settings().ScreenPixPerCmY));
    }
    SetDataCanShow(true);
}

void TGOrigin::PrepareDrawing(bool Own)
{
    TGPoint::PrepareDrawing(Own);
    TCanvas* c = ObjList ? ObjList->TargetCanvas() : nullptr;
    if (c == nullptr)
        return;
    TFont f = ObjList->StartFont;
    f.Size = std::max(1, Round(f.Size * ObjList->ScaleFactor()));
    // Own draws the label in the current pen colour on a clear background; otherwise background
    // colour is used for text and brush, which wipes the earlier drawing.
    if (Own) {
        c->SetBrush(TBrush{ObjList->BackgroundColor, bsClear});
        f.Color = c->Pen().Color;
    } else {
        c->SetBrush(TBrush{ObjList->BackgroundColor, bsSolid});
        f.Color = ObjList->BackgroundColor;
    }
    c->SetFont(f);
    if (!Own || !ShownForTheMoment())
        c->SetPenStyle(FMyPenStyle);
}

void TGOrigin::DrawTicksAndGrid(TCanvas& c)
{
    const TGeoObjListe& L = *ObjList;
    const TColor col = AxisAt(L, 1) ? L.Items(1)->MyColour() : FMyColour;
    const int gridStyle = FGridType == 2 ? psDot : psSolid;
    c.SetPen(TPen{col, ScaledPenWidth(1, L.ScaleFactor()), psSolid});
    TFont f = c.Font();
    f.Color = col;
    c.SetFont(f);
    c.SetBrushStyle(bsClear);
    const int t = std::max(1, Round(2.0 * L.ScaleFactor()));
    // Rejects zero, negative and non-finite steps before they are used as divisors below.
    if (!(dsx > 0.0) || !(dsy > 0.0) || !std::isfinite(dsx) || !std::isfinite(dsy))
        return;
    // Index of the first tick. The clamp keeps the quotient within the range of the 64-bit
    // integer. Rounding may start one step outside the window: with xMin = -7.3 and a step of 2,
    // -3.65 becomes -4 and the first x is -8.
    const std::int64_t kx0 = static_cast<std::int64_t>(std::llround(std::clamp(L.xMin() / dsx, -1e15, 1e15)));
    const std::int64_t ky0 = static_cast<std::int64_t>(std::llround(std::clamp(L.yMin() / dsy, -1e15, 1e15)));
    auto text = [](double v) { return FloatToStrTrim(v, 5); };
    // x ticks
    for (std::int64_t k = kx0, n = 0; n < MaxTicks; ++k, ++n) {
        // Multiplying the index instead of adding up steps keeps rounding errors from
        // accumulating, and MaxTicks ends the loop even for a very long range.
        const double x = static_cast<double>(k) * dsx;
        // Written as a negation so that a comparison with a value that is not a number ends the
        // loop too.
        if (!(x < L.xMax()))
            break;
        // The zero tick is left out, since the other axis crosses there.
        if (k == 0)
            continue;
        int wx = 0, wy = 0;
        L.GetWinCoords(x, 0.0, wx, wy);
        c.MoveTo(wx, wy - t);
        c.LineTo(wx, wy + t + 1);
        if (!AxisNoNumbers()) {
            const QString s = text(x);
            TickNumberOut(c, wx - c.TextWidth(s) / 2, wy + 2 * t, s);
        }
    }
    // y ticks
    for (std::int64_t k = ky0, n = 0; n < MaxTicks; ++k, ++n) {
        const double y = static_cast<double>(k) * dsy;
        if (!(y < L.yMax()))
            break;
        if (k == 0)
            continue;
        int wx = 0, wy = 0;
        L.GetWinCoords(0.0, y, wx, wy);
        c.MoveTo(wx - t, wy);
        c.LineTo(wx + t + 1, wy);
        if (!AxisNoNumbers()) {
            const QString s = text(y);
            TickNumberOut(c, wx + 3 * t, wy - c.TextHeight(s) / 2, s);
        }
    }
    // arrowheads and captions
    const int a = std::max(1, Round(5.0 * L.ScaleFactor()));
    // The caption comes from the axis object when there is one, so a user's own label appears at
    // the arrow; otherwise the plain letter is used.
    const QString xc = L.Count() >= 2 && L.Items(1)->IsA<TGAxis>() ? static_cast<TGAxis*>(L.Items(1))->caption : QStringLiteral("x");
    const QString yc = L.Count() >= 3 && L.Items(2)->IsA<TGAxis>() ? static_cast<TGAxis*>(L.Items(2))->caption : QStringLiteral("y");
    int tx = 0, ty = 0;
    L.GetWinCoords(L.xMax(), 0.0, tx, ty);
    c.MoveTo(tx, ty);
    c.LineTo(tx - 4 * a, ty - a);
    c.MoveTo(tx, ty);
    c.LineTo(tx - 4 * a, ty + a);
    c.TextOut(tx - 2 * a - c.TextWidth(xc), ty - a - c.TextHeight(xc), xc);
    L.GetWinCoords(0.0, L.yMax(), tx, ty);
    c.MoveTo(tx, ty);
    c.LineTo(tx - a, ty + 4 * a);
    c.MoveTo(tx, ty);
    c.LineTo(tx + a, ty + 4 * a);
    c.TextOut(tx - 2 * a - c.TextWidth(yc), ty, yc);
    // grid
    if (FCSType < 1)
        return;
    // Type 0 marks the crossing points with small crosses, the other types draw whole lines. A
    // type of the coordinate system below 1 has already returned without a grid.
    if (FGridType == 0) {
        for (std::int64_t i = kx0, n = 0; n < MaxTicks; ++i, ++n) {
            const double x = static_cast<double>(i) * dsx;
            if (!(x < L.xMax()))
                break;
            // Skips the axis itself and the first index where rounding put it left of the window.
            if (i == 0 || x < L.xMin())
                continue;
            for (std::int64_t j = ky0, m = 0; m < MaxTicks; ++j, ++m) {
                const double y = static_cast<double>(j) * dsy;
                if (!(y < L.yMax()))
                    break;
                if (j == 0 || y < L.yMin())
                    continue;
                int wx = 0, wy = 0;
                L.GetWinCoords(x, y, wx, wy);
                c.MoveTo(wx - t, wy);
                c.LineTo(wx + t + 1, wy);
                c.MoveTo(wx, wy - t);
                c.LineTo(wx, wy + t + 1);
            }
        }
        return;
    }
    const TRect& R = L.WindowRect();
    const double unit = Settings().PixPerCmX;
    // The lines also cover index 0 and run across the whole window rectangle, so just one
    // coordinate of each converted point is used.
    for (std::int64_t i = kx0, n = 0; n < MaxTicks; ++i, ++n) {
        const double x = static_cast<double>(i) * dsx;
        if (!(x < L.xMax()))
            break;
        int wx = 0, wy = 0;
        L.GetWinCoords(x, 0.0, wx, wy);
        DrawStyledSegment(c, gridStyle, unit, wx, R.Top, wx, R.Bottom);
    }
    for (std::int64_t j = ky0, m = 0; m < MaxTicks; ++j, ++m) {
        const double y = static_cast<double>(j) * dsy;
        if (!(y < L.yMax()))
            break;
        int wx = 0, wy = 0;
        L.GetWinCoords(0.0, y, wx, wy);
        DrawStyledSegment(c, gridStyle, unit, R.Left, wy, R.Right, wy);
    }
}

void TGOrigin::DrawIt()
{
    if (!IsVisible() || ObjList->TargetCanvas() == nullptr)
        return;
    PrepareDrawing(true);
    PaintShape();
    if (ShowAxis())
        DrawTicksAndGrid(*ObjList->TargetCanvas());
}

// Wipes only the mark of the point; ticks, arrowheads and grid are not painted over here.
void TGOrigin::EraseIt()
{
    if (!IsVisible() || ObjList->TargetCanvas() == nullptr)
        return;
    const std::uint8_t style = FMyPenStyle;
    // PrepareDrawing copies this field to the pen when erasing. A dotted style would leave parts
    // of the mark behind, so it is solid meanwhile and restored afterwards in the field and on the
    // canvas.
    FMyPenStyle = psSolid;
    PrepareDrawing(false);
    PaintShape();
    FMyPenStyle = style;
    ObjList->TargetCanvas()->SetPenStyle(style);
}

void TGOrigin::AfterLoading(bool FromXML)
{
    TGPoint::AfterLoading(FromXML);
    // The XML data carry the type but no steps, so a step still near zero is filled in here. A
    // type of -2 gives 2 for dsx, and dsy then takes over dsx.
    if (std::abs(dsx) < Eps)
        dsx = FCSType != 0 ? std::abs(FCSType) : 1.0;
    if (std::abs(dsy) < Eps)
        dsy = dsx;
}

pugi::xml_node TGOrigin::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGPoint::CreateObjNode(ListNode);
    xml::SetAttrInt(node, "cosys_type", FCSType);
    // Written only when it differs from the default, as is the grid type below. CreateFromDomData
    // reads a missing attribute as numbers shown and grid type 0.
    if (AxisNoNumbers())
        xml::SetAttr(node, "show_numbers", QStringLiteral("false"));
    if (FGridType != 0)
        xml::SetAttrInt(node, "grid_marks", FGridType);
    return node;
}

void TGOrigin::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGPoint::CreateFromDomData(iObjList, DE);
    FCSType = xml::AttrInt(DE, "cosys_type", 0);
    SetAxisNoNumbers(xml::AttrIs(DE, "show_numbers", "false"));
    FGridType = xml::AttrInt(DE, "grid_marks", 0);
}

void TGOrigin::UpdateParams()
{
    // Must come first, because UpdateScreenCoords returns early while the data are not valid.
    WriteDataValid(true);
    UpdateScreenCoords();
}

bool TGOrigin::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_DRAGGABLE || TGPoint::IsCompatibleWith(ClassGroupId);
}

int TGOrigin::GetMatchingCursor(TPoint /*mpt*/) const
{
    return crPliers;
}

QString TGOrigin::GetInfo() const
{
    return InfoOf(this, 11);
}

// ===================================================================== TGAxis

void TGAxis::Init(TGeoObjListe* iObjList, TGeoObj* iOri, double idx, double idy, bool iis_visible)
{
    InitBare(iObjList);
    BecomesChildOf(iOri);
    FMyColour = Settings().CoordSysColour;
    FMyPenStyle = psSolid;
    FMyLineWidth = 1;
    // The direction is reduced to a unit vector along the larger component. Equal sizes, such as
    // (1, 1), make a y axis.
    if (std::abs(idx) > std::abs(idy)) {
        dx = 1.0;
        dy = 0.0;
        PatchName(QStringLiteral("xa"));
    } else {
        dx = 0.0;
        dy = 1.0;
        PatchName(QStringLiteral("ya"));
    }
    // Taken from the name just set, so "xa" gives "x" and "ya" gives "y".
    caption = Name().left(1);
    SetStatusBits(gsDataValid | gsDataCanShow, true);
    SetStatusBits(gsShowsAlways, iis_visible);
    UpdateParams();
    DrawIt();
}

// Keeps both axes in one colour. The other axis is set through the base class method, bypassing
// this override, so the change is not passed back. With fewer than three objects there is no
// partner yet.
void TGAxis::WriteMyColour(TColor Value)
{
    TGBaseLine::WriteMyColour(Value);
    if (ObjList == nullptr || ObjList->Count() < 3)
        return;
    TGeoObj* other = ObjList->Items(1) == this ? ObjList->Items(2) : ObjList->Items(2) == this ? ObjList->Items(1) : nullptr;
    if (other && other->IsA<TGAxis>() && other->MyColour() != Value)
        other->TGeoObj::WriteMyColour(Value);
}

bool TGAxis::HasSameDataAs(const TGeoObj* GO) const
{
    return GO && GO->IsExactly<TGAxis>() && static_cast<const TGAxis*>(GO)->IsXAxis() == IsXAxis();
}

void TGAxis::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGBaseLine::GetSpecialDataFrom(BluePrint, MakNum);
    if (BluePrint)
        PatchName(BluePrint->Name());
}

void TGAxis::VirtualizeCoords()
{
    TakeUnitDirection();
    UpdateParams();
}

pugi::xml_node TGAxis::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGBaseLine::CreateObjNode(ListNode);
    xml::SetAttr(node, "label", caption);
    return node;
}

void TGAxis::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGBaseLine::CreateFromDomData(iObjList, DE);
    // Without a label the caption follows from the name, which the base class must have read
    // before: a name containing X gives "x", others give "y".
    if (xml::HasAttr(DE, "label"))
        caption = xml::Attr(DE, "label");
    else
        caption = Name().toUpper().contains(QLatin1Char('X')) ? QStringLiteral("x") : QStringLiteral("y");
}

void TGAxis::UpdateParams()
{
    TGLongLine::WriteDataValid(true);
    X1 = 0.0;
    Y1 = 0.0;
    X2 = dx;
    Y2 = dy;
    // The coefficients -dy, dx and 0 describe the line through the zero point: (1, 0) leads to y =
    // 0, (0, 1) to -x = 0.
    FHesseEq.Assign(-dy, dx, 0.0, 0);
    UpdateScreenCoords();
}

bool TGAxis::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_GRAPH_OR_AXIS || TGBaseLine::IsCompatibleWith(ClassGroupId);
}

bool TGAxis::IsNearMouse()
{
    if (ObjList == nullptr)
        return false;
    const TPoint m = ObjList->LastMousePos();
    // Only the distance across the axis counts, so the mouse may be anywhere along it.
    return IsXAxis() ? std::abs(m.y - sy1) < Settings().CatchDistance : std::abs(m.x - sx1) < Settings().CatchDistance;
}

QString TGAxis::GetInfo() const
{
    return InfoOf(this, IsXAxis() ? 12 : 13);
}

TGPoint* TGAxis::GetParentPointOnSelf(int nr) const
{
    if (nr == 1 && !Parent.IsEmpty() && Parent[0]->IsA<TGPoint>())
        return static_cast<TGPoint*>(Parent[0]);
    return nullptr;
}

// ================================================================ TGaugePoint

void TGaugePoint::Init(TGeoObjListe* iObjList, TGeoObj* /*Ori*/, TGeoObj* Ax, bool iis_visible)
{
    InitConstructed(iObjList);
    // The axis is recognised by its place in the list, so it must be inserted before its unit
    // point is created.
    const bool xUnit = iObjList && iObjList->Count() > 1 && iObjList->Items(1) == Ax;
    Art = xUnit ? 1 : 2;
    X = xUnit ? 1.0 : 0.0;
    Y = xUnit ? 0.0 : 1.0;
    PatchName(xUnit ? QStringLiteral("X_1") : QStringLiteral("Y_1"));
    FMyColour = 0xC0C0C0;
    FMyShape = 1;
    BecomesChildOf(Ax);
    if (iis_visible)
        SetStatusBits(gsShowsAlways, true);
    DrawIt();
}

// The grid points hang on the unit point and keep their own mark.
bool TGaugePoint::PassesMarkTo(const TGeoObj& c) const
{
    return TGPoint::PassesMarkTo(c) && !c.IsExactlyNamed("TGCoordPt");
}

void TGaugePoint::DrawIt()
{
    SetStatusBits(gsDataValid, false);   // never drawn, not valid once it is asked to paint
}

void TGaugePoint::EraseIt()
{
    SetStatusBits(gsDataValid, false);
}

void TGaugePoint::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGPoint::CreateFromDomData(iObjList, DE);
    // Art is not read from the file but derived from the name; a name other than "X_1" makes the
    // unit point of the y axis.
    Art = Name() == QLatin1String("X_1") ? 1 : 2;
}

void TGaugePoint::UpdateParams()
{
    // While dragged the point follows the mouse. The next update after that puts it back to (1, 0)
    // or (0, 1).
    if (ObjList && ObjList->DraggedObj() == this) {
        X = ObjList->LastLogMouseX();
        Y = ObjList->LastLogMouseY();
        UpdateScreenCoords();
        return;
    }
    X = Art == 1 ? 1.0 : 0.0;
    Y = Art == 1 ? 0.0 : 1.0;
    UpdateScreenCoords();
}

QString TGaugePoint::GetInfo() const
{
    return InfoOf(this, Art == 1 ? 14 : 15);
}

// ================================================================== factory

void BuildCoordSys(TGeoObjListe& list, int iType, bool iis_visible)
{
    int err = 0;
    TGeoObj* O = list.InsertObject(NewGeoObj<TGOrigin>(&list, 0.0, 0.0, iType, iis_visible), err);
    TGeoObj* xa = list.InsertObject(NewGeoObj<TGAxis>(&list, O, 1.0, 0.0, iis_visible), err);
    TGeoObj* ya = list.InsertObject(NewGeoObj<TGAxis>(&list, O, 0.0, 1.0, iis_visible), err);
    list.InsertObject(NewGeoObj<TGaugePoint>(&list, O, xa, false), err);
    list.InsertObject(NewGeoObj<TGaugePoint>(&list, O, ya, false), err);
    // Reset after the insertions, so that a drawing holding just its new coordinate system does
    // not count as changed.
    list.IsDirty = false;
}

void RegisterCoordSysClasses()
{
    // The flag guards the info texts alone; the classes and the factory are registered on every
    // call.
    if (!g_registered) {
        g_registered = true;
        RegisterTextTableDefaults(TextTable::ObjInfo, CoordSysInfoTexts);
    }
    ClassRegistry<TGeoObj>& reg = GeoClassRegistry();
    reg.Register<TGOrigin>();
    reg.Register<TGAxis>();
    reg.Register<TGaugePoint>();
    TGeoObjListe::SetCoordSysFactory(&BuildCoordSys);
}

// The coordinate system is never given by the user: its objects are bound by number at the front.
void TGOrigin::RegisterAsMacroStartObject()
{
    if (IMacroSteps* macro = RecordingMacro())
        macro->InsertFrontStepFor(this);
}

void TGAxis::RegisterAsMacroStartObject()
{
    if (IMacroSteps* macro = RecordingMacro())
        macro->InsertFrontStepFor(this);
}

} // namespace planora
