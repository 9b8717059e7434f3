/*
 * Number boxes that sit at a place on the drawing, and the slider box that holds a value between
 * two bounds. Logical X, Y and pixel scrx, scry describe the same corner, and UpdateScreenCoords
 * derives from them the rectangles that drawing and hit testing share. Dist turns a mouse position
 * into LastDist, either a distance to the knob or a negative code for a part of the box, and the
 * stepping, dragging and cursor code acts on that, so Dist has to run first. Value changes from
 * terms, dialogs and arrow clicks reach dependent objects through PropagateValue, while an
 * animation walks the drag list itself.
 */
#include "model/GNumber.h"

#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "model/GeoObjListeXml.h"
#include "model/MeasureTarget.h"
#include "platform/Errors.h"
#include "platform/LegacyStream.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "support/DrawPrimitives.h"
#include "support/GlobVars.h"
#include "support/TextHelpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace planora {

namespace {
// Context-menu commands that the main window carries out.

constexpr int NumberInfoEntry = 53;

bool IsScaledOutput(const TGeoObjListe& list)
{
    const TOutputStatus s = list.OutputStatus();
    return s == TOutputStatus::outPreview || s == TOutputStatus::outPrinter;
}

// Font sizes are points; the boxes are laid out for character heights in pixels of a 96-dpi screen.
int PointsForPixels(int pixels)
{
    // At 96 dpi 12 pixels give 9 points; the lower limit of 1 keeps a tiny output scale from
    // producing a font of size 0.
    return std::max(1, Round(pixels * 72.0 / 96.0));
}

// RoundToMultiple goes through a clamped integer: far beyond that range the quotient is rounded
// as a double, so that a large value keeps its size.
double SnapToStep(double x, double step)
{
    // A step below Eps, which includes 0 and negative steps, means that x is not snapped. A
    // non-finite x comes back unchanged, so callers have to test for it themselves.
    if (step < Eps || !std::isfinite(x))
        return x;
    const double q = x / step;
    if (std::abs(q) < 1e9)
        return RoundToMultiple(x, step);
    // With x = 1e12 and a step of 0.1 the quotient is 1e13 and is rounded here; if the division
    // overflows, x stays unsnapped.
    return std::isfinite(q) ? step * std::round(q) : x;
}

// The strip above the bar, from the minimum's label across the value to the maximum's label,
// including the narrow gaps between them.
TRect LabelRowOf(const TRect& MinRect, const TRect& MaxRect)
{
    return TRect(MinRect.Left, MinRect.Top, MaxRect.Right, MaxRect.Bottom);
}
} // namespace

// Looks for room for a 150 by 32 pixel probe, starting at (20, 20). An overlap moves the probe 10
// pixels below the box it hit and starts the scan again, since the new place may touch a box
// already passed. The probe moves down or one column to the right, so the search ends.
TPoint GetFreePlace4NewNumber(const TGeoObjListe& list)
{
    const TRect window = list.WindowRect();
    TRect r(20, 20, 170, 52);
    bool moved = true;
    while (moved) {
        moved = false;
        // The first CoSysCount entries are skipped, and the test against Count guards the access
        // if LastValidObjIndex lies beyond the list.
        for (int i = list.CoSysCount(); i <= list.LastValidObjIndex && i < list.Count(); ++i) {
            const TGeoObj* GO = list.Items(i);
            if (!GO->IsA<TGNumber>())
                continue;
            const TRect& box = static_cast<const TGNumber*>(GO)->ObjRect;
            if (box.IsEmpty() || r.Intersected(box).IsEmpty())
                continue;
            r = TRect(r.Left, box.Bottom + 10, r.Right, box.Bottom + 10 + 32);
            if (r.Bottom > window.Bottom) {
                // A new column; once the columns pass the window the place stays where it is.
                if (r.Left + 150 >= window.Right)
                    return TPoint(r.Left, 20);
                // Sliders can be wider than a column: a box from 20 to 270 also blocks the column
                // starting at 170, and the probe then gets past it in the column at 320.
                r = TRect(r.Left + 150, 20, r.Left + 300, 52);
            }
            moved = true;
            break;
        }
    }
    return TPoint(r.Left, r.Top);
}

// ===== TGNumber =====

void TGNumber::WriteShowName(bool Value)
{
    ChangeLayout(FShowName, Value);
}

// Keeps the box at its pixels and derives X, Y anew from them. This must come before
// UpdateScreenCoords, which in the slider goes the other way and would otherwise start from the
// old X, Y.
void TGNumber::ReDimData()
{
    if (ObjList)
        ObjList->GetLogCoords(scrx, scry, X, Y);
    UpdateScreenCoords();
}

QString TGNumber::MeasureText() const
{
    // The blanks keep the name from running into the text on either side of the caret.
    return QLatin1Char(' ') + Name() + QLatin1Char(' ');
}

void TGNumber::InsertMeasureInto(TMeasureTarget& Target) const { Target.PasteHTMLAtCaret(MeasureText()); }

void TGNumber::WriteMyShape(int Value)
{
    ChangeLayout(FMyShape, Value);
}

void TGNumber::Rescale()
{
    LastDist = NumberMissed;
    if (ObjList) {
        // In a preview or printout the logical position leads, so the box keeps its place relative
        // to the figure. On the screen the pixels lead, so a changed scale leaves the box where
        // the user put it.
        if (IsScaledOutput(*ObjList))
            ObjList->GetWinCoords(X, Y, scrx, scry);
        else
            ObjList->GetLogCoords(scrx, scry, X, Y);
    }
    UpdateScreenCoords();
}

void TGNumber::VirtualizeCoords()
{
    if (ObjList)
        ObjList->GetLogCoords(scrx, scry, X, Y);
}

void TGNumber::PrepareDrawing(bool Draw)
{
    TGParentObj::PrepareDrawing(Draw);
    TCanvas* canvas = ObjList ? ObjList->TargetCanvas() : nullptr;
    if (canvas == nullptr)
        return;
    // The pen is read back after the base call, so the colour that call left is also used for the
    // text. The width is at least one pixel at small scales, and the clear brush lets rectangles
    // be drawn as mere frames.
    const double S = ObjList->ScaleFactor();
    TPen pen = canvas->Pen();
    pen.Width = std::max(1, Round(S));
    pen.Style = psSolid;
    canvas->SetPen(pen);
    canvas->SetBrushStyle(bsClear);
    ApplyBoxFont(*canvas, Draw ? pen.Color : ObjList->BackgroundColor);
}

void TGNumber::ApplyBoxFont(TCanvas& canvas, TColor colour) const
{
    if (ObjList == nullptr)
        return;
    TFont font = ObjList->StartFont;
    // Scaled in pixels first and then turned into points: a scale of 2 gives 24 pixels, hence 18
    // points.
    font.Size = PointsForPixels(Round(12 * ObjList->ScaleFactor()));
    font.Color = colour;
    canvas.SetFont(font);
}

bool TGNumber::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_DRAGGABLE || ClassGroupId == CG_ANGLE_VALUE || ClassGroupId == CG_NUMBER_VALUE ||
           TGParentObj::IsCompatibleWith(ClassGroupId);
}

bool TGNumber::IsNearMouse()
{
    if (ObjList == nullptr)
        return false;
    // Dist answers in logical units while CatchDistance counts pixels, hence the factor. A
    // negative hit code stays negative and so counts as near. In the slider the call also renews
    // LastDist, which later steps read.
    return Settings().CatchDistance > Dist(ObjList->LastLogMouseX(), ObjList->LastLogMouseY()) * PixelsPerUnit();
}

void TGNumber::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    Menu.Clear();
    auto click = [this](int tag) { PopupItemClick(tag); };
    Menu.Add(QStringLiteral("Verbergen"), CMD_HIDE_OBJECT, click);
    Menu.Add(QStringLiteral("Benennen..."), CMD_NAME_OBJECT, click);
    Menu.Add(QStringLiteral("Farbe..."), CMD_CHOOSE_COLOUR, click);
}

void TGNumber::SetNewName(const QString& NewName)
{
    ChangeVisibly([&] {
        TGParentObj::SetNewName(NewName);
        // UpdateParams acts on LastDist while the object is being dragged; the reset keeps a
        // rename from repeating the last hit as a step or a move.
        LastDist = NumberMissed;
        UpdateParams();
    });
}

namespace {

// A double carries 15 significant decimal digits reliably; further ones would show binary noise.
constexpr int MostValueDigits = 15;

// The power of ten of the last significant digit of a step (0.25: -2, 1000: 3), at 15 digits.
int LastDigitPower(double step)
{
    char buf[32];
    // Writes 0.25 as 2.50000000000000e-01. Rounding to 15 digits also makes a step such as 0.1 end
    // after its first digit, despite its inexact binary form.
    const auto res = std::to_chars(buf, buf + sizeof buf, step, std::chars_format::scientific, MostValueDigits - 1);
    const std::string_view text(buf, std::size_t(res.ptr - buf));
    const std::size_t e = text.find('e');
    int exponent = 0;
    // from_chars does not accept a leading plus sign, so it is stepped over; a minus sign is left
    // for it to read.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    std::size_t last = e;   // behind the mantissa's last digit that is not 0
    // For 0.25 this stops behind "2.5", which gives one decimal and -1 - 1 = -2. For 1000 it
    // strips zeros and point down to "1", which gives no decimals and the power 3.
    while (last > 1 && (text[last - 1] == '0' || text[last - 1] == '.'))
        --last;
    const int decimals = last > 2 ? int(last) - 2 : 0;   // mantissa digits behind the point
    return exponent - decimals;
}

} // namespace

// Digits is a minimum: it grows until the whole part fits and the last digit of the step is
// visible. With 1234.5, a step of 0.1 and 3 digits asked for, the whole part needs 4 and the step
// 3 - (-1) + 1 = 5, so the tenths are shown.
QString TGNumber::ValueText(double Value, int Digits, double Step)
{
    int digits = Digits;
    const double size = std::abs(Value);
    if (std::isfinite(size) && size >= 0.5 && size < 1e15)   // the whole part as it rounds: 999.9996 has 4
        digits = std::max(digits, int(FloatToStrFixed(size, 0).size()));
    if (std::isfinite(size) && size > 0 && std::isfinite(Step) && std::abs(Step) >= Eps) {
        const int lead = int(std::floor(std::log10(size)));
        digits = std::max(digits, lead - LastDigitPower(std::abs(Step)) + 1);
    }
    digits = std::clamp(digits, 1, MostValueDigits);
    QString text = FloatToStrF(Value, FloatFormat::General, digits, 0);
    // Three extra characters leave room for a sign, a leading zero and the point. The text 0.00123
    // at 3 digits has 7 characters, more than 6, and is written with an exponent instead.
    if (text.size() > digits + 3)
        text = FloatToStrF(Value, FloatFormat::Exponent, digits, 0);
    return text;
}

void TGNumber::DrawValueIn(TCanvas& Canvas, const TRect& Rect, const QString& Prefix, int Digits, double Value,
                           double Step)
{
    DrawCenteredHTML(Canvas, Prefix + ValueText(Value, Digits, Step), Rect);
}

void TGNumber::DrawCenteredHTML(TCanvas& Canvas, const QString& Text, const TRect& Rect)
{
    // Measured without tags, as the canvas would count their characters as visible text. If the
    // text is wider than Rect, the start lies left of Rect.Left.
    const QString plain = StripHTMLTags(Text);
    const int w = Canvas.TextWidth(plain);
    const int h = Canvas.TextHeight(plain);
    DrawHTMLText(Canvas, (Rect.Left + Rect.Right - w) / 2, (Rect.Top + Rect.Bottom - h) / 2, UnicodeToSymbolHTML(Text));
}

void TGNumber::PlaceAtFreePlace()
{
    if (ObjList == nullptr)
        return;
    const TPoint p = GetFreePlace4NewNumber(*ObjList);
    scrx = p.x;
    scry = p.y;
    ObjList->GetLogCoords(scrx, scry, X, Y);
}

void TGNumber::WritePositionNode(pugi::xml_node node) const
{
    pugi::xml_node pos = node.append_child("position");
    xml::SetAttrFloat(pos, "x", X);
    xml::SetAttrFloat(pos, "y", Y);
    xml::SetAttrInt(pos, "width", NumWidth);
    xml::SetAttrInt(pos, "height", NumHeight);
}

void TGNumber::ReadPositionNode(const pugi::xml_node& DE)
{
    const pugi::xml_node pos = DE.child("position");
    X = xml::AttrFloat(pos, "x", 0.0);
    Y = xml::AttrFloat(pos, "y", 0.0);
    // One unusable coordinate resets both, so the box does not end up at a half-valid place.
    if (!std::isfinite(X) || !std::isfinite(Y))
        X = Y = 0.0;
    NumWidth = xml::AttrInt(pos, "width", 0);
    NumHeight = xml::AttrInt(pos, "height", 0);
    if (ObjList)
        ObjList->GetWinCoords(X, Y, scrx, scry);
}

// Moves the logical corner only; scrx, scry and the rectangles stay old until UpdateScreenCoords
// runs, as it does at the end of UpdateParams.
void TGNumber::FollowMouse()
{
    if (ObjList == nullptr)
        return;
    X += ObjList->LastLogMouseDX();
    Y += ObjList->LastLogMouseDY();
}

QString TGNumber::ValueLabel() const
{
    if (!FShowName)
        return QString();
    const QString name = Name();
    // Short names get a spaced sign, "Z1 = ", and names from three characters on a tight one,
    // "Z10=", to save room in the box.
    return name + (name.size() < 3 ? QStringLiteral(" = ") : QStringLiteral("="));
}

double TGNumber::PixelsPerUnit() const
{
    // Dist and UpdateParams divide by this, so without a list it is 1 and not 0.
    return ObjList ? ObjList->e1x() : 1.0;
}

// ===== TGNumberObj =====

void TGNumberObj::Init(TGeoObjListe* iObjList, int iWidth, double iValMin, double iValue, double iValMax,
                       bool iis_visible)
{
    TGeoObj::Init(iObjList, iis_visible);
    // Needs ObjList and does nothing without it, hence after the base Init.
    PlaceAtFreePlace();
    NumWidth = std::max(iWidth, 250);
    NumHeight = 33;
    StoreValues(iValMin, iValue, iValMax);
    FQuant = DefNumberQuant;
    FAniStep = DefAniStep;
    FMyColour = 8421504;
    FShowName = true;
    LastDist = NumberMissed;
    // Comes last: the rectangles depend on position and size, and the knob on the values stored
    // above.
    UpdateScreenCoords();
}

void TGNumberObj::InitBlueprintOf(const TGeoObj* GO, int iGeoNum)
{
    TGeoObj::InitBlueprintOf(GO, iGeoNum);
    // Size, range, step and value are taken from a number; its position and animation step are not
    // copied here.
    if (GO && GO->IsA<TGNumberObj>()) {
        const auto* N = static_cast<const TGNumberObj*>(GO);
        NumWidth = N->NumWidth;
        NumHeight = N->NumHeight;
        FValMin = N->FValMin;
        FValMax = N->FValMax;
        FQuant = N->FQuant;
        FValue = N->FValue;
        return;
    }
    NumWidth = 150;
    NumHeight = 33;
    FValMin = -3.0;
    FValMax = 8.0;
    FQuant = 0.1;
    FValue = 1.0;
}

bool TGNumberObj::IsDraggedByMouse() const
{
    // Tells a mouse drag from an animation, which fills the drag list too but leaves the dragged
    // object null.
    return ObjList != nullptr && ObjList->DraggedObj() == this;
}

void TGNumberObj::PropagateValue()
{
    if (ObjList && ObjList->IsMember(this) && !ObjList->IsLoading())
        ObjList->UpdateAllDescendentsOf(this);
}

// Has three routes: a minimized box snaps the value and has no knob to move, a term or dialog sets
// it unsnapped, and a mouse drag goes through SetQuantisedValue. The drag route does not
// propagate: TrackToMouse takes it from within UpdateParams, when an update is already running.
void TGNumberObj::WriteValue(double x)
{
    // A change of no more than Eps ends here, which spares the descendants an update that would
    // show nothing new.
    if (!std::isfinite(x) || std::abs(FValue - x) <= Eps)
        return;
    if (FMyShape == nsMinimized) {
        FValue = ClampToAniRange(SnapToStep(x, FQuant));
        PropagateValue();
    } else if (!IsDraggedByMouse()) {
        // A term or a dialog sets the value exactly; the knob moves to it.
        FValue = ClampToAniRange(x);
        UpdateSliderPos();
        PropagateValue();
    } else {
        SetQuantisedValue(x);
    }
}

double TGNumberObj::StepSize() const
{
    // Without a positive step one is derived from the size of the bounds. For 0 to 1 the span is 1
    // and the step 10^(0 - 1) = 0.1; for -3 to 8 the span is 11 and the step 1. If both bounds are
    // 0, the fallback below gives 1.
    if (FQuant > 0.0)
        return FQuant;
    double step = 0.0;
    const double span = std::abs(FValMin) + std::abs(FValMax);
    if (span > 0.0 && std::isfinite(span) && TryPower(10.0, std::floor(std::log10(span) - 1.0), step) && step > 0.0)
        return step;
    return 1.0;
}

// Goes to the neighbouring multiple of the step, or to the bound with a beep when that lies
// outside. At 8 with a maximum of 8 and a step of 0.1, stepping up finds 8.1 and stays at 8. It
// changes FValue alone; redrawing and propagating are left to the caller.
void TGNumberObj::StepValue(bool up)
{
    const double step = StepSize();
    const double v = SnapToStep(up ? FValue + step : FValue - step, step);
    if (!std::isfinite(v))
        return;
    if (up ? v <= FValMax : v >= FValMin) {
        FValue = v;
        return;
    }
    FValue = up ? FValMax : FValMin;
    Ui().Beep();
}

bool TGNumberObj::AdjustValue()
{
    if (FMyShape != nsMinimized)
        return false;
    const double old = FValue;
    // LastDist is a double that may hold a code or a distance; rounding makes the codes
    // comparable. Code -3 steps down and -2 up.
    const int code = ClampedRound(LastDist);
    if (code == -3)
        WriteValue(FValue - StepSize());
    else if (code == -2)
        WriteValue(FValue + StepSize());
    // At a bound the clamped value stays the same, so the result is false although an arrow was
    // hit.
    return std::abs(FValue - old) > Eps;
}

bool TGNumberObj::AdjustBorders()
{
    // The limit lies between code -1, which moves the box, and the arrow codes -2 and -3. Despite
    // the method's name the bounds stay as they are; the value moves by one step.
    if (LastDist >= -1.5)
        return false;
    ChangeVisibly([&] {
        StepValue(ClampedRound(LastDist) == -2);
        UpdateScreenCoords();
    });
    PropagateValue();
    return true;
}

void TGNumberObj::SetRange(double vmin, double vmax)
{
    if (std::isfinite(vmin))
        FValMin = vmin;
    if (std::isfinite(vmax))
        FValMax = vmax;
}

void TGNumberObj::SetQuantisedValue(double x)
{
    if (!std::isfinite(x))
        return;
    // Clamping follows snapping because rounding can pass a bound: with a step of 0.3 and a
    // maximum of 0.8, the input 0.8 snaps to 0.9 and is brought back to 0.8.
    FValue = ClampToAniRange(SnapToStep(x, FQuant));
    // Keeps the clamped input before snapping, so it can differ from FValue by part of a step.
    FBoundParam = ClampToAniRange(x);
}

void TGNumberObj::StoreValues(double vmin, double v, double vmax)
{
    // The minimum has to be stored first, as it stands in for an unusable maximum or value: a
    // minimum of 2 with a NaN maximum gives the empty range 2 to 2.
    FValMin = std::isfinite(vmin) ? vmin : 0.0;
    FValMax = std::isfinite(vmax) ? vmax : FValMin;
    FValue = std::isfinite(v) ? v : FValMin;
}

void TGNumberObj::SetAllValues(double vmin, double vact, double vmax, double vquant)
{
    SetRange(vmin, vmax);
    // The step given replaces the one held, also a negative one a file brought: that is no step.
    if (std::isfinite(vquant))
        FQuant = vquant;
    // Range and step must be in place before this call, which snaps with the one and clamps to the
    // other.
    SetQuantisedValue(vact);
    // The click that opened the dialog is no drag.
    LastDist = NumberMissed;
    ChangeVisibly([&] { UpdateSliderPos(); });
    PropagateValue();
}

void TGNumberObj::SetAniParams(double vmin, double vact, double vmax, double vstep)
{
    // The animation steps the objects of the drag list; nothing is dragged by the mouse, so a term
    // that sets the value afterwards still sets it exactly.
    if (ObjList && ObjList->IsMember(this)) {
        ObjList->FillDragList(this);
        ObjList->SetDraggedObj(nullptr);
    }
    SetRange(vmin, vmax);
    if (std::isfinite(vstep))
        FAniStep = vstep;
    // A starting value outside the given bounds is not taken. The held value then stays, until
    // UpdateSliderPos finds its knob beyond the track and sets it to that bound.
    if (vmin <= vact && vact <= vmax)
        SetQuantisedValue(vact);
    LastDist = NumberMissed;
    ChangeVisibly([&] { UpdateSliderPos(); });
    PropagateValue();
}

// Derives the knob's pixel from the value and can change the value as well, so it is more than a
// display helper. The ends of the track must be current, which UpdateScreenCoords sees to.
void TGNumberObj::UpdateSliderPos()
{
    // An empty range (or one that is not finite) has no knob position: the knob rests at the left.
    double t = (FValue - FValMin) / (FValMax - FValMin);
    if (!std::isfinite(t)) {
        valpx = valpxmin;
        return;
    }
    // Beyond the ends the knob is clamped anyway; bounding t keeps the pixel sum in range.
    t = std::clamp(t, -1.0, 2.0);
    // In a range of -3 to 8 the value 1 gives t = 4/11; on a track of 237 pixels the knob then
    // stands 86 pixels from the left end.
    valpx = Round(t * (valpxmax - valpxmin)) + valpxmin;
    if (valpx < valpxmin) {
        valpx = valpxmin;
        FValue = FValMin;
    } else if (valpx > valpxmax) {
        valpx = valpxmax;
        FValue = FValMax;
    }
}

QString TGNumberObj::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("Z"));
}

// Two numbers with equal values are still independent inputs, so neither may stand in for the
// other.
bool TGNumberObj::HasSameDataAs(const TGeoObj* /*GO*/) const
{
    return false;
}

bool TGNumberObj::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_MACRO_START || ClassGroupId == CG_NUMBER_OBJECT || TGNumber::IsCompatibleWith(ClassGroupId);
}

double TGNumberObj::GetValue(int selector) const
{
    switch (selector) {
    case gvValue: return FValue;
    case gvMin: return FValMin;
    case gvMax: return FValMax;
    case gvQuant: return FQuant;
    default: return TGNumber::GetValue(selector);
    }
}

void TGNumberObj::UpdateScreenCoords()
{
    if (ObjList == nullptr)
        return;
    ObjList->GetWinCoords(X, Y, scrx, scry);
    const double S = ObjList->ScaleFactor();
    const int s = Round(S);
    if (FMyShape == nsMinimized) {
        // The integer divisions happen before scaling: a box of 250 by 33 shrinks to 83 by 16 + 3
        // = 19 pixels at scale 1.
        ObjRect = TRect(scrx, scry, scrx + Round((NumWidth / 3) * S), scry + Round(S * (NumHeight / 2)) + 3 * s);
        BarRect = TRect(ObjRect.Left, ObjRect.Top, ObjRect.Left + Round(12 * S), ObjRect.Bottom);
        ValRect = TRect(BarRect.Right + s, ObjRect.Top, ObjRect.Right, ObjRect.Bottom);
        // MinRect, MaxRect and the track keep their earlier contents here, so code that reads them
        // has to test the shape first.
        return;
    }
    ObjRect = TRect(scrx, scry, scrx + Round(S * NumWidth), scry + Round(S * NumHeight));
    // At scale 1 and a size of 250 by 33 the bar takes the lower 14 pixels and the labels the
    // upper 18, with one pixel between. The outer labels are 62 pixels wide and the value gets the
    // 124 in the middle.
    BarRect = TRect(ObjRect.Left, ObjRect.Bottom - Round(12 * S) - 2 * s, ObjRect.Right, ObjRect.Bottom);
    const int q = ObjRect.Width() / 4;
    MinRect = TRect(ObjRect.Left, ObjRect.Top, ObjRect.Left + q, BarRect.Top - s);
    MaxRect = TRect(ObjRect.Right - q, ObjRect.Top, ObjRect.Right, BarRect.Top - s);
    ValRect = TRect(MinRect.Right + s, ObjRect.Top, MaxRect.Left - s, BarRect.Top - s);
    valpy = (BarRect.Top + BarRect.Bottom) / 2;
    // These margins leave room for the half width of the knob at the ends; unlike the other sizes
    // they do not grow with the scale.
    valpxmin = BarRect.Left + 6;
    valpxmax = BarRect.Right - 7;
    UpdateSliderPos();
}

void TGNumberObj::TrackToMouse()
{
    // std::clamp requires its lower limit not to exceed the upper one, which the max ensures on a
    // box too narrow for a track. ObjList is not tested, as the caller has already found this
    // object being dragged in it.
    valpx = std::clamp(ObjList->LastMousePos().x, valpxmin, std::max(valpxmin, valpxmax));
    const int track = valpxmax - valpxmin;
    // With a range of 0 to 10 and 237 pixels of track, 100 pixels from the left give 4.219, which
    // a step of 0.1 snaps to 4.2.
    const double v = track > 0 ? FValMin + (FValMax - FValMin) * (valpx - valpxmin) / track : FValMin;
    WriteValue(SnapToStep(v, FQuant));
}

void TGNumberObj::UpdateParams()
{
    WriteDataValid(true);
    // Only the object the mouse drags follows the mouse: an update through its ancestors or the
    // whole drawing must not move the value to where the last click happened to be.
    if (IsDraggedByMouse() && Settings().CatchDistance / PixelsPerUnit() >= LastDist) {
        // Zero or more is a distance to the knob, so the value follows the mouse. The negative
        // codes step the value or, for -1, move the whole box.
        if (LastDist >= 0.0) {
            TrackToMouse();
        } else {
            const int code = ClampedRound(LastDist);
            if (code == -3 || code == -2)
                StepValue(code == -2);
            else if (code == -1)
                FollowMouse();
        }
    }
    // Also puts the knob back to the pixel of the snapped value, so it rests on a step and not
    // exactly under the mouse.
    UpdateScreenCoords();
}

int TGNumberObj::DisplayDigits() const
{
    if (std::abs(FQuant) < Eps)
        return 8;
    // The logarithm of the step's size: a negative step has digits too.
    const int d = std::abs(ClampedRound(std::log10(std::abs(FQuant))));
    // Steps of 0.1 or 0.01 give 3 digits, a step of 0.000001 gives 6. ValueText treats the result
    // as a minimum.
    return d < 4 ? 3 : std::min(d, 15);
}

void TGNumberObj::DrawIt()
{
    TCanvas* canvas = ObjList ? ObjList->TargetCanvas() : nullptr;
    if (canvas == nullptr || !IsVisible())
        return;
    PrepareDrawing(true);
    TCanvas& c = *canvas;
    const TColor dark = DarkenColor(FMyColour, 0.5);
    const int digits = DisplayDigits();
    // Kept because the helper below replaces the canvas pen but should keep the scaled line width.
    const TPen outline = c.Pen();
    auto darkText = [&] {
        TFont f = c.Font();
        f.Color = dark;
        c.SetFont(f);
    };
    // Leaves a solid brush on the canvas, so it is called after the rectangles and texts, whose
    // frames rely on the clear brush from PrepareDrawing.
    auto filled = [&](const std::vector<TPoint>& pts) {
        c.SetBrush(TBrush{FMyColour, bsSolid});
        c.SetPen(TPen{dark, outline.Width, psSolid});
        c.Polygon(pts);
    };
    if (FMyShape == nsMinimized) {
        c.Rectangle(ObjRect);
        darkText();
        DrawValueIn(c, ValRect, ValueLabel(), digits, FValue, FQuant);
        const int s = Round(ObjList->ScaleFactor());
        const int mx = (BarRect.Left + BarRect.Right) / 2;
        const int my = (BarRect.Top + BarRect.Bottom) / 2;
        // The upper arrow, and below it the lower one; both stay on their side of the middle,
        // where Dist divides the bar into up and down.
        filled({{BarRect.Left + s + 1, my - s}, {BarRect.Right - s - 2, my - s}, {mx, BarRect.Top + s + 1}});
        filled({{BarRect.Left + s + 1, my + s}, {BarRect.Right - s - 2, my + s}, {mx, BarRect.Bottom - s - 2}});
        return;
    }
    for (const TRect* r : {&BarRect, &ValRect, &MinRect, &MaxRect})
        c.Rectangle(*r);
    c.MoveTo(valpxmin, valpy);
    c.LineTo(valpxmax, valpy);
    DrawValueIn(c, MinRect, QString(), digits, FValMin, FQuant);
    DrawValueIn(c, MaxRect, QString(), digits, FValMax, FQuant);
    // Set after the two bounds are written, so the darker colour marks the current value alone.
    darkText();
    DrawValueIn(c, ValRect, ValueLabel(), digits, FValue, FQuant);
    const int d = Round(4 * ObjList->ScaleFactor());
    filled({{valpx - d, valpy - d}, {valpx - d, valpy}, {valpx, valpy + d}, {valpx + d, valpy}, {valpx + d, valpy - d}});
}

void TGNumberObj::EraseIt()
{
    TCanvas* canvas = ObjList ? ObjList->TargetCanvas() : nullptr;
    if (canvas == nullptr || !IsVisible())
        return;
    PrepareDrawing(false);
    canvas->Rectangle(ObjRect);
}

double TGNumberObj::Dist(double xm, double ym)
{
    // Set first, so that each early return and a point in the gap between bar and labels count as
    // a miss.
    LastDist = NumberMissed;
    if (ObjList == nullptr)
        return LastDist;
    int wx = 0, wy = 0;
    ObjList->GetWinCoords(xm, ym, wx, wy);
    if (!ObjRect.Contains(wx, wy))
        return LastDist;
    if (FMyShape == nsMinimized) {
        if (ValRect.Contains(wx, wy))
            LastDist = NumberHitBox;
        else if (BarRect.Contains(wx, wy))
            LastDist = wy < (BarRect.Top + BarRect.Bottom) / 2 ? NumberHitUp : NumberHitDown;
        return LastDist;
    }
    // A hit anywhere on the bar yields the distance to the knob in logical units; whether that is
    // near enough is decided by IsNearMouse and UpdateParams.
    if (BarRect.Contains(wx, wy))
        LastDist = std::hypot(double(wx - valpx), double(wy - valpy)) / PixelsPerUnit();
    else if (LabelRowOf(MinRect, MaxRect).Contains(wx, wy))
        LastDist = NumberHitBox;
    return LastDist;
}

int TGNumberObj::GetMatchingCursor(TPoint mpt) const
{
    // The minimized box relies on the LastDist of the latest Dist call and ignores mpt, while the
    // slider tests mpt itself.
    if (FMyShape == nsMinimized)
        return LastDist > -1.5 && LastDist < -0.5 ? NumberCursorHand : NumberCursorArrow;
    if (LabelRowOf(MinRect, MaxRect).Contains(mpt))
        return NumberCursorHand;
    if (std::hypot(double(mpt.x - valpx), double(mpt.y - valpy)) < Settings().CatchDistance)
        return NumberCursorPliers;
    return NumberCursorArrow;
}

void TGNumberObj::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    // Has to come first because it clears the menu.
    TGNumber::LoadContextMenuEntriesInto(Menu);
    auto click = [this](int tag) { PopupItemClick(tag); };
    Menu.Add(QStringLiteral("-"), 0, nullptr);
    Menu.Add(QStringLiteral("Bereich editieren..."), CMD_EDIT_RANGE, click);
    if (FMyShape == nsMinimized)
        Menu.Add(QStringLiteral("In Normalansicht zeigen"), CMD_NUMBER_NORMAL_VIEW, click);
    else
        Menu.Add(QStringLiteral("Minimiert zeigen"), CMD_NUMBER_MINIMIZED, click);
}

void TGNumberObj::SaveState()
{
    TGNumber::SaveState();
    // Lies on top of what the base saved, so RestoreState takes it off before calling the base.
    Old_Data.push(FValue);
}

void TGNumberObj::RestoreState()
{
    // If the top entry is not the size of a double, it is left for the base and the value stays as
    // it is.
    if (Old_Data.TopSize() == static_cast<int>(sizeof(double)))
        Old_Data.pop(FValue);
    TGNumber::RestoreState();
}

void TGNumberObj::Invalidate()
{
    // An animation must not keep driving a number that is no longer valid, so it is released
    // first.
    if (ObjList && ObjList->AnimationSource() == this)
        ObjList->WriteAnimationSource(nullptr);
    TGNumber::Invalidate();
}

QString TGNumberObj::GetInfo() const
{
    RegisterNumberTexts();
    QString s = Format(ObjInfoTexts(NumberInfoEntry), {FloatToStrTrim(FValue, 3)});
    InsertNameOf(this, s);
    return s;
}

void TGNumberObj::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGNumber::GetSpecialDataFrom(BluePrint, MakNum);
    if (BluePrint == nullptr || !BluePrint->IsA<TGNumberObj>())
        return;
    const auto* N = static_cast<const TGNumberObj*>(BluePrint);
    NumWidth = N->NumWidth;
    NumHeight = N->NumHeight;
    FValMin = N->FValMin;
    FValMax = N->FValMax;
    FQuant = N->FQuant;
    // Comes after range and step, since WriteValue clamps and possibly snaps with the ones just
    // copied.
    WriteValue(N->FValue);
}

void TGNumberObj::WriteAniValue(double V)
{
    // Compares exactly, unlike WriteValue, so that animation steps smaller than Eps still take
    // effect.
    if (V == FValue || !std::isfinite(V))
        return;
    FValue = ClampToAniRange(V);
    UpdateSliderPos();
    if (ObjList == nullptr)
        return;
    // The animation moves the number itself; its descendants follow in drag-list order.
    const TermWorkScope step(&ObjList->Terms());
    for (int i = 1; i < ObjList->DragList.Count(); ++i)
        ObjList->UpdateWithinBudget(ObjList->DragList[i]);
}

bool TGNumberObj::IsLineBound(TGeoObj*& TL) const
{
    // The number is its own line: its range plays the part of the line and its value that of the
    // position on it, which SetLinePosition sets.
    TL = const_cast<TGNumberObj*>(this);
    return true;
}

bool TGNumberObj::SetLinePosition(double tv)
{
    if (!std::isfinite(tv))
        return false;
    // Stored without snapping, clamping, moving the knob or updating descendants, so the caller
    // has to do what it needs of these.
    FValue = tv;
    return true;
}

void TGNumberObj::ResetOLCPList(TVector3List& PointList) const
{
    PointList.Reset2StandardList(FValMin, FValMax, 50);
}

// ===== persistence =====

void TGNumberObj::WriteValueNode(pugi::xml_node node) const
{
    pugi::xml_node v = node.append_child("value");
    xml::SetAttrFloat(v, "min", FValMin);
    xml::SetAttrFloat(v, "actual", FValue);
    xml::SetAttrFloat(v, "max", FValMax);
    xml::SetAttrFloat(v, "quant", FQuant);
    xml::SetAttrFloat(v, "ani_step", FAniStep);
}

void TGNumberObj::ReadValueNode(const pugi::xml_node& DE)
{
    const pugi::xml_node v = DE.child("value");
    const double vmin = xml::AttrFloat(v, "min", 0.0);
    const double vmax = xml::AttrFloat(v, "max", 0.0);
    const double actual = xml::AttrFloat(v, "actual", 0.0);
    // Replaces non-finite entries; a missing node reads as zeros and gives the empty range 0 to 0,
    // for which the knob rests at the left.
    StoreValues(vmin, actual, vmax);
    const double quant = xml::AttrFloat(v, "quant", 0.0);
    const double step = xml::AttrFloat(v, "ani_step", 0.0);
    // Zero stands for no step: SnapToStep then leaves values alone and StepSize derives one from
    // the range.
    FQuant = std::isfinite(quant) ? quant : 0.0;
    FAniStep = std::isfinite(step) ? step : 0.0;
}

pugi::xml_node TGNumberObj::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGNumber::CreateObjNode(ListNode);
    xml::SetAttr(node, "show_name", FShowName ? QStringLiteral("true") : QStringLiteral("false"));
    WritePositionNode(node);
    WriteValueNode(node);
    return node;
}

void TGNumberObj::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGNumber::CreateFromDomData(iObjList, DE);
    FShowName = xml::IsTrueText(xml::Attr(DE, "show_name"));
    if (FMyShape != nsMinimized)
        FMyShape = nsSlider;
    ReadPositionNode(DE);
    ReadValueNode(DE);
    // The value is kept as stored: a term may have set it between two steps, and a file read back
    // must give the same drawing. Only a value outside the range is brought into it.
    FValue = ClampToAniRange(FValue);
    LastDist = NumberMissed;
    UpdateScreenCoords();
}

pugi::xml_node TGNumberObj::CreateProtoTypNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = ListNode.append_child(TGeoObjListe::Get_XMLTypeName(ClassName()).toUtf8().constData());
    xml::SetAttrInt(node, "id", GeoNum());
    xml::SetAttr(node, "name", Name());
    WritePositionNode(node);
    WriteValueNode(node);
    return node;
}

void TGNumberObj::CreateProtoTypFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGNumber::CreateFromDomData(iObjList, DE);
    // A prototype belongs to no drawing. With the list cleared before the position is read, X and
    // Y are stored without a conversion to window pixels.
    ObjList = nullptr;
    PatchStatus(gsNewHidden);
    ReadPositionNode(DE);
    ReadValueNode(DE);
}

void TGNumberObj::Load(TLegacyReader& /*S*/, TGeoObjListe* /*iObjList*/)
{
    NoOldestGenerationRecord();
}

void TGNumberObj::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    ReadGeoObjRecord32(*this, R, iObjList);
    LoadLegacyData(R);
}

void TGNumberObj::LoadLegacyData(TValueReader& R)
{
    // These records hold the corner in pixels, whereas the XML form holds it in logical units, so
    // here X and Y are derived. The reads below must keep the order of the record.
    scrx = R.ReadInteger();
    scry = R.ReadInteger();
    if (ObjList)
        ObjList->GetLogCoords(scrx, scry, X, Y);
    // Older files lack the animation step and the quant: each is a pair of a label and a real.
    auto optionalReal = [&R](double fallback) {
        const qsizetype at = R.Position();
        try {
            (void)R.ReadString();
            const double v = R.ReadFloat();
            return std::isfinite(v) ? v : fallback;
        } catch (const EStreamError&) {
            // Goes back to the start of the pair, so the next read finds the bytes that were not a
            // label and a real. A pair that reads well but holds a non-finite number stays
            // consumed and yields the fallback.
            R.SetPosition(at);
            return fallback;
        }
    };
    FAniStep = optionalReal(DefAniStep);
    NumWidth = R.ReadInteger();
    NumHeight = R.ReadInteger();
    const double value = R.ReadFloat();
    const double vmin = R.ReadFloat();
    const double vmax = R.ReadFloat();
    StoreValues(vmin, value, vmax);
    FQuant = optionalReal(DefNumberQuant);
    FShowName = R.ReadBoolean();
    // The record carries no shape, so the box opens as a full slider.
    FMyShape = nsSlider;
    LastDist = NumberMissed;
    UpdateScreenCoords();
}

} // namespace planora
