/*
 * Turns geometric parents into labels in two stages: UpdateParams computes the value and the
 * measured or anchor points in drawing coordinates, then UpdateScreenCoords derives the text,
 * label box and line ends in pixels. DrawIt and EraseIt work from these stored results, so an old
 * picture has to be erased before they are recomputed. Angles and areas share one path and differ
 * in ComputeAnchor and ValueText. The label offset dx, dy is in pixels for a distance, but in
 * drawing units for an angle or area. A drag runs through InitMoving, MoveToMouse and
 * SetNewRelativPos and changes only that offset.
 */
#include "figures/GMeasurement.h"

#include "model/MeasureTarget.h"
#include "math/LineCircle.h"
#include "math/MathBasics.h"
#include "figures/GAngle.h"
#include "model/GeoObjListe.h"
#include "model/GeoObjListeXml.h"
#include "model/GeoTermDrawing.h"
#include "model/TextObjTexts.h"
#include "platform/LegacyStream.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"
#include "primitives/GLine.h"
#include "support/DrawPrimitives.h"
#include "support/GlobVars.h"
#include "support/LegacyRecords.h"
#include "support/TextHelpers.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace planora {

namespace {

// Serves both as a position and as a vector in drawing coordinates, so the operators below can mix
// the two freely.
struct WorldPt {
    double x = 0.0;
    double y = 0.0;
};

WorldPt operator+(WorldPt a, WorldPt b) { return {a.x + b.x, a.y + b.y}; }
WorldPt operator-(WorldPt a, WorldPt b) { return {a.x - b.x, a.y - b.y}; }
WorldPt operator*(WorldPt a, double k) { return {a.x * k, a.y * k}; }
double Length(WorldPt a) { return std::hypot(a.x, a.y); }

// Rejects infinities and NaN, so that a degenerate construction ends as invalid data instead of
// reaching the screen conversion.
bool Finite(WorldPt a) { return std::isfinite(a.x) && std::isfinite(a.y); }

WorldPt PointOf(const TGeoObj* GO) { return {GO->X, GO->Y}; }
WorldPt CentreOf(const TGCircle* C) { return {C->X1, C->Y1}; }

// Passes on the verdict of FootOfPerpendicular; on false the callers report that there is no
// distance.
bool FootOn(const TGLine* L, WorldPt p, WorldPt& foot)
{
    return FootOfPerpendicular(L->X1, L->Y1, L->X2, L->Y2, p.x, p.y, foot.x, foot.y);
}

// The ends of the shortest segment between a point and the rim of a circle; at the centre the
// rim point to its right.
void PointCircle(WorldPt p, const TGCircle* C, WorldPt& a, WorldPt& b)
{
    const WorldPt m = CentreOf(C);
    const WorldPt d = p - m;
    const double l = Length(d);
    a = p;
    // The centre-to-point vector is stretched or shrunk to the radius, which works on both sides
    // of the rim. With radius 2, a point 5 from the centre gives distance 3, and one 1 from the
    // centre gives distance 1. Near the centre the division by l would break down, hence the fixed
    // direction.
    b = l >= Settings().DistEps ? m + d * (C->Radius / l) : WorldPt{m.x + C->Radius, m.y};
}

// A line and a circle have a distance only when the line does not cut the circle.
bool LineCircle(const TGLine* L, const TGCircle* C, WorldPt& a, WorldPt& b)
{
    const WorldPt m = CentreOf(C);
    WorldPt f;
    if (!FootOn(L, m, f))
        return false;
    const WorldPt d = f - m;
    const double l = Length(d);
    // A line that just touches the circle passes this test and gets distance 0.
    if (l < C->Radius)
        return false;
    a = f;
    b = l > Eps ? m + d * (C->Radius / l) : f;   // a circle of radius 0 on the line
    return true;
}

// Circles outside each other, or one inside the other; cutting circles have no distance.
bool CircleCircle(const TGCircle* C0, const TGCircle* C1, WorldPt& a, WorldPt& b)
{
    const WorldPt m0 = CentreOf(C0);
    const WorldPt m1 = CentreOf(C1);
    const double r0 = C0->Radius;
    const double r1 = C1->Radius;
    WorldPt e = m1 - m0;
    const double l = Length(e);
    // Each end lies on its own rim, facing the other centre. With radii 2 and 1 and centres 5
    // apart, a is 2 from m0 and b is 1 from m1, so the distance is 2. The Eps test keeps the
    // division by l away from zero.
    if (l >= r0 + r1 && l > Eps) {
        a = m0 + e * (r0 / l);
        b = m1 - e * (r1 / l);
        return true;
    }
    // Not apart and not nested leaves rims that cross.
    if (l > std::fabs(r0 - r1))
        return false;
    // Nested circles are closest on the side towards which the inner centre is shifted, so both
    // rim points lie in that direction. With r0 = 5, r1 = 1 and centres 2 apart, a is 5 from m0
    // and b is 2 + 1 = 3 from it, giving 2. If the first circle is the inner one, e points the
    // wrong way and the negative t turns it round.
    double t = r0 < r1 ? -l : l;
    // Concentric circles have no preferred direction, so both rim points are taken to the right
    // and the distance is the difference of the radii.
    if (std::fabs(l) < Settings().DistEps) {
        t = 1.0;
        e = {1.0, 0.0};
    }
    a = m0 + e * (r0 / t);
    b = m1 + e * (r1 / t);
    return true;
}

// Only parallel lines have a distance, measured along the perpendicular through the foot of the
// window centre on the first.
bool LineLine(const TGLine* L0, const TGLine* L1, WorldPt centre, WorldPt& a, WorldPt& b)
{
    if (!AreParallel(L0->X1, L0->Y1, L0->X2, L0->Y2, L1->X1, L1->Y1, L1->X2, L1->Y2))
        return false;
    // The second foot starts from the first, not from the centre, which makes the segment a to b
    // perpendicular to both lines. Starting from the window centre keeps the segment near the
    // visible part of lines that may be long.
    return FootOn(L0, centre, a) && FootOn(L1, a, b);
}

TColor SilverColour() { return StdColours[1]; }

// The angle's sweep (a1 to a2, radians), arc radius and vertex; false for anything but an angle.
bool AngleGeometry(const TGeoObj* GO, double& a1, double& a2, double& r, double& vx, double& vy)
{
    // On false the output arguments are left as they were, so callers must test the result before
    // using them. The test also makes the cast below valid.
    if (GO == nullptr || !GO->IsA<TGAngle>())
        return false;
    const auto* A = static_cast<const TGAngle*>(GO);
    a1 = A->Angle1;
    a2 = A->Angle2;
    r = A->Radius;
    vx = A->Vertex().x;
    vy = A->Vertex().y;
    return true;
}

} // namespace

// ===== TGDistLine =====

void TGDistLine::InitMeasurement(TGeoObjListe* iObjList, bool iis_visible)
{
    TGTextObj::Init(iObjList, iis_visible);
    FMyColour = clBlack;
    FMyPenStyle = psDot;
    FMyLineWidth = 1;
    x_Offset = y_Offset = 0;
}

// The order matters: the parents must be linked before the kinds and the name are derived from
// them, and the values must be computed before the first drawing. If either object is null no
// parent is linked, and UpdateParams then returns without a value.
void TGDistLine::Init(TGeoObjListe* iObjList, TGeoObj* iObj1, TGeoObj* iObj2, bool iis_visible)
{
    InitMeasurement(iObjList, iis_visible);
    if (iObj1 != nullptr && iObj2 != nullptr) {
        if (iObj2->IsPriorTo(iObj1->GetClassInfo()))
            std::swap(iObj1, iObj2);
        BecomesChildOf(iObj1);
        BecomesChildOf(iObj2);
    }
    if (Parent.Count() == 2)
        SetTypCompFromParents();
    // With a zero offset the label sits on the middle of the segment and interrupts it.
    dx = dy = 0.0;
    AssignName(ReadName());
    UpdateParams();
    DrawIt();
}

// Null and every unsuitable class give MeasureKindNone, which matches no branch in
// ComputeEndPoints and so makes the measurement invalid.
int TGDistLine::MeasureKindOf(const TGeoObj* GO)
{
    if (GO == nullptr)
        return MeasureKindNone;
    if (GO->IsA<TGCircle>())
        return MeasureKindCircle;
    if (GO->IsA<TGStraightLine>())
        return MeasureKindLine;
    if (IsPointObj(GO))
        return MeasureKindPoint;
    return MeasureKindNone;
}

void TGDistLine::SetTypCompFromParents()
{
    TypComp[0] = MeasureKindOf(Parent.Count() > 0 ? Parent[0] : nullptr);
    // With a single parent its kind is entered twice, just as ReadName then repeats its name.
    TypComp[1] = Parent.Count() > 1 ? MeasureKindOf(Parent[1]) : TypComp[0];
}

void TGDistLine::WriteMyColour(TColor Value)
{
    FMyColour = Value;
}

QString TGDistLine::ReadName() const
{
    const TGeoObj* a = Parent.Count() > 0 ? Parent[0] : nullptr;
    if (a == nullptr)
        return TGTextObj::ReadName();
    const TGeoObj* b = Parent.Count() > 1 && Parent[1] ? Parent[1] : a;
    return QStringLiteral("d(") + a->Name() + u';' + b->Name() + u')';
}

// Unlike other texts, a distance passes its mark on as every object does.
bool TGDistLine::PassesMarkTo(const TGeoObj& c) const
{
    return TGeoObj::PassesMarkTo(c);
}

// The name is rebuilt after the base class has copied its data, because it has to name this
// object's own parents. Only a plain distance takes its kinds from the parents; derived
// measurements leave TypComp alone.
void TGDistLine::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGTextObj::GetSpecialDataFrom(BluePrint, MakNum);
    AssignName(ReadName());
    if (IsExactly<TGDistLine>())
        SetTypCompFromParents();
}

// Needs two entries in Parent, which UpdateParams checks first. X1 to Y2 are written only after
// every test has passed, so a failure keeps the previous segment.
bool TGDistLine::ComputeEndPoints()
{
    const TGeoObj* A = Parent[0];
    const TGeoObj* B = Parent[1];
    // The kinds come from the parents themselves: those an old file stores may name another
    // class than the parent has.
    int ka = MeasureKindOf(A);
    int kb = MeasureKindOf(B);
    // Mixed pairs are handled with the simpler kind first; the end points keep that order.
    if (ka > kb) {
        // A and B must be swapped together with their kinds, since the casts below rely on the
        // kind to tell the class. The branches cover mixed pairs in one order only and so need
        // kind numbers that rise from point to line to circle.
        std::swap(A, B);
        std::swap(ka, kb);
    }
    WorldPt a, b;
    bool ok = false;
    if (ka == MeasureKindPoint && kb == MeasureKindPoint) {
        a = PointOf(A);
        b = PointOf(B);
        ok = true;
    } else if (ka == MeasureKindPoint && kb == MeasureKindLine) {
        a = PointOf(A);
        ok = FootOn(static_cast<const TGLine*>(B), a, b);
    } else if (ka == MeasureKindPoint && kb == MeasureKindCircle) {
        PointCircle(PointOf(A), static_cast<const TGCircle*>(B), a, b);
        ok = true;
    } else if (ka == MeasureKindLine && kb == MeasureKindLine) {
        // Without a drawing list the origin stands in for the window centre; this moves the
        // segment along the lines but leaves its length unchanged.
        const WorldPt centre{ObjList ? ObjList->xCenter() : 0.0, ObjList ? ObjList->yCenter() : 0.0};
        ok = LineLine(static_cast<const TGLine*>(A), static_cast<const TGLine*>(B), centre, a, b);
    } else if (ka == MeasureKindLine && kb == MeasureKindCircle) {
        ok = LineCircle(static_cast<const TGLine*>(A), static_cast<const TGCircle*>(B), a, b);
    } else if (ka == MeasureKindCircle && kb == MeasureKindCircle) {
        ok = CircleCircle(static_cast<const TGCircle*>(A), static_cast<const TGCircle*>(B), a, b);
    }
    if (!ok || !Finite(a) || !Finite(b))
        return false;
    X1 = a.x;
    Y1 = a.y;
    X2 = b.x;
    Y2 = b.y;
    return true;
}

void TGDistLine::UpdateParams()
{
    // During a drag only the label moves; the end points and the value are not recomputed.
    if (IsMoving()) {
        MoveToMouse();
        UpdateScreenCoords();
        return;
    }
    if (Parent.Count() < 2)
        return;
    const TGeoObj* A = Parent[0];
    const TGeoObj* B = Parent[1];
    const bool parentsOk = A && B && A->DataValid() && B->DataValid();
    const bool valid = parentsOk && ComputeEndPoints();
    WriteDataValid(valid);
    if (!valid)
        return;   // value keeps the last distance
    value = std::hypot(X2 - X1, Y2 - Y1);
    // One end point accepted by the window test is enough for the segment to be shown.
    SetDataCanShow(ObjList == nullptr || ObjList->LogWinKnows(X1, Y1) >= 0 || ObjList->LogWinKnows(X2, Y2) >= 0);
    UpdateScreenCoords();
}

// Depends on _pu being up to date, because the box is sized from that text. A text 40 by 12 pixels
// centred on (100, 50) gives left 78, top 42, right 122 and bottom 58, a margin of 2 on each side.
// Without a canvas the text counts as 0 by 0 and a box of 4 by 4 remains.
void TGDistLine::PlaceLabelBox(double cx, double cy)
{
    TCanvas* canvas = ObjList ? ObjList->TargetCanvas() : nullptr;
    int w = 0, h = 0;
    if (canvas) {
        // The font must be set before measuring; the width would otherwise belong to whatever font
        // the canvas last used.
        canvas->SetFont(MeasureFont());
        w = canvas->TextWidth(_pu);
        h = canvas->TextHeight(_pu);
    }
    const int left = ClampedRound(cx) - w / 2 - 2;
    const int top = ClampedRound(cy) - h / 2 - 2;
    OutRect = TRect(left, top, left + w + 4, top + h + 4);
}

TFont TGDistLine::MeasureFont() const
{
    TFont f = ObjList ? ObjList->StartFont : TFont{};
    const double scale = ObjList ? ObjList->ScaleFactor() : 1.0;
    // Strong reduction could round the size down to 0, so 1 is the lower limit.
    f.Size = std::max(1, ClampedRound(f.Size * scale));
    return f;
}

void TGDistLine::UpdateScreenCoords()
{
    // If the data cannot be shown, the text, box and pixel positions of the last run stay in
    // place.
    if (!ObjList || !DataCanShow())
        return;
    ObjList->GetWinCoords(X1, Y1, sx1, sy1);
    ObjList->GetWinCoords(X2, Y2, sx2, sy2);
    _xm = (sx1 + sx2) / 2.0;
    _ym = (sy1 + sy2) / 2.0;
    const double f = ObjList->ScaleFactor();
    _xn = _xm + dx * f;
    _yn = _ym + dy * f;
    // The text has to be ready before the box, and the box before the clipping: PlaceLabelBox
    // measures _pu, and ClipLineToRect cuts the segment at OutRect.
    _pu = FloatToStrTrim(value, Settings().LengthDecimals) + ObjList->LengthUnit;
    PlaceLabelBox(_xn, _yn);
    ClipLineToRect(OutRect, sx1, sy1, sx2, sy2, _xs1, _ys1, _xs2, _ys2, _valid1, _valid2);
}

void TGDistLine::PrepareDrawing(bool Own)
{
    TGTextObj::PrepareDrawing(Own);
    TCanvas* canvas = ObjList ? ObjList->TargetCanvas() : nullptr;
    if (canvas == nullptr)
        return;
    TFont f = MeasureFont();
    if (Own) {
        // The text takes the pen colour as it stands after the base class has prepared the canvas,
        // so label and line match. An object that is visible only for the moment is written in
        // silver instead.
        f.Color = ShowsOnlyNow() && !ShowsAlways() ? SilverColour() : canvas->Pen().Color;
    } else {
        f.Color = Background();
        // The erasing pen is solid and 5 wide, so it covers the thinner dotted line completely,
        // gaps included.
        canvas->SetPen({Background(), 5, psSolid});
    }
    canvas->SetFont(f);
}

void TGDistLine::BorderPointTowards(double ox, double oy, double& bx, double& by) const
{
    // The box centre is the starting value; ApproachRectBorder takes bx, by as input and moves
    // them to the border.
    bx = (OutRect.Left + OutRect.Right) / 2.0;
    by = (OutRect.Top + OutRect.Bottom) / 2.0;
    ApproachRectBorder(OutRect, bx, by, ox, oy);
}

void TGDistLine::DrawLabel()
{
    TCanvas& canvas = *ObjList->TargetCanvas();
    canvas.TextOut(OutRect.Left + 2, OutRect.Top + 2, _pu);
    // The 1 taken off right and bottom keeps the outline within OutRect, the area that EraseIt
    // fills.
    if (Settings().FrameMeasures)
        DrawStyledRect(canvas, psSolid, Settings().PixPerCmX, OutRect.Left, OutRect.Top, OutRect.Right - 1,
                       OutRect.Bottom - 1);
}

// The parts of the measured segment outside the label box (or, when the segment does not cross
// the box, all of it with a connector to the box) in the current pen.
void TGDistLine::DrawSegmentParts(int penStyle, bool placeConnector)
{
    TCanvas& canvas = *ObjList->TargetCanvas();
    const double unit = Settings().PixPerCmX;
    // A valid flag means that a piece from that end of the segment up to the label box is left
    // over. Either flag shows that the box interrupts the line, so no connector is needed.
    if (_valid1 || _valid2) {
        if (_valid1)
            DrawStyledSegment(canvas, penStyle, unit, sx1, sy1, _xs1, _ys1);
        if (_valid2)
            DrawStyledSegment(canvas, penStyle, unit, sx2, sy2, _xs2, _ys2);
        return;
    }
    DrawStyledSegment(canvas, penStyle, unit, sx1, sy1, sx2, sy2);
    // This overwrites _xn, _yn, until now the label centre, with the border point. Erasing passes
    // false and reuses the stored end, so it retraces exactly the connector that was drawn.
    if (placeConnector)
        BorderPointTowards(_xm, _ym, _xn, _yn);
    DrawStyledSegment(canvas, penStyle, unit, _xm, _ym, _xn, _yn);
}

void TGDistLine::DrawIt()
{
    if (!IsVisible() || !ObjList || !ObjList->TargetCanvas())
        return;
    PrepareDrawing(true);
    DrawSegmentParts(DrawnPenStyle(), true);
    DrawLabel();
}

void TGDistLine::EraseIt()
{
    if (!IsVisible() || !ObjList || !ObjList->TargetCanvas())
        return;
    PrepareDrawing(false);
    DrawSegmentParts(psSolid, false);
    TCanvas& canvas = *ObjList->TargetCanvas();
    canvas.SetBrush({Background(), bsSolid});
    canvas.FillRect(OutRect);
}

void TGDistLine::DrawForOutput()
{
    // The output canvas may have another scale than the screen, so text size, box and pixel
    // positions are worked out again before drawing.
    UpdateScreenCoords();
    PrepareDrawing(true);
    DrawIt();
}

// The value and the parent kinds are not added here, since UpdateParams and AfterLoading derive
// them again from the parents.
pugi::xml_node TGDistLine::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGTextObj::CreateObjNode(ListNode);
    if (!node)
        return node;
    // The stored name may lag behind a renamed parent; the file gets the current one.
    node.attribute("name").set_value(ReadName().toUtf8().constData());
    pugi::xml_node line = node.append_child("line");
    xml::SetAttrFloat(line, "x1", X1);
    xml::SetAttrFloat(line, "y1", Y1);
    xml::SetAttrFloat(line, "x2", X2);
    xml::SetAttrFloat(line, "y2", Y2);
    xml::SetAttrFloat(line, "dx", dx);
    xml::SetAttrFloat(line, "dy", dy);
    return node;
}

// The read order is the file format: the text record, the place, two kinds, then seven doubles.
// Moving or dropping one read shifts all that follow.
void TGDistLine::Load(TLegacyReader& S, TGeoObjListe* iObjList)
{
    TGTextObj::Load(S, iObjList);
    LoadAnchoredPlace(S);
    for (int& kind : TypComp)
        kind = ReadStreamSmallInt(S);
    for (double* v : {&value, &X1, &Y1, &X2, &Y2, &dx, &dy})
        *v = S.ReadDouble();
    // These count only during a drag, and InitMoving sets them afresh.
    x_Offset = y_Offset = 0;
}

// The same sequence as in Load, but without the separate place record and with other number
// encodings.
void TGDistLine::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    TGTextObj::Load32(R, iObjList);
    for (int& kind : TypComp)
        kind = R.ReadInteger();
    for (double* v : {&value, &X1, &Y1, &X2, &Y2, &dx, &dy})
        *v = R.ReadFloat();
}

void TGDistLine::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGTextObj::CreateFromDomData(iObjList, DE);
    // If the node is missing, every attribute read below falls back to 0, which puts the label on
    // the middle of the segment.
    const pugi::xml_node line = DE.child("line");
    X1 = xml::AttrFloat(line, "x1", 0.0);
    Y1 = xml::AttrFloat(line, "y1", 0.0);
    X2 = xml::AttrFloat(line, "x2", 0.0);
    Y2 = xml::AttrFloat(line, "y2", 0.0);
    dx = xml::AttrFloat(line, "dx", 0.0);
    dy = xml::AttrFloat(line, "dy", 0.0);
    // A label offset from a file is kept within what a screen can show.
    if (!std::isfinite(dx) || !std::isfinite(dy))
        dx = dy = 0.0;
}

void TGDistLine::AfterLoading(bool FromXML)
{
    TGTextObj::AfterLoading(FromXML);
    // The name and the kinds are taken from the parents again, so values stored in a file do not
    // outlive a difference from the real parents.
    AssignName(ReadName());
    if (IsExactly<TGDistLine>())
        SetTypCompFromParents();
}

bool TGDistLine::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_NUMBER_VALUE || TGTextObj::IsCompatibleWith(ClassGroupId);
}

// Old_Data works as a stack. RestoreState must pop the same items with the same types in exactly
// the reverse order, so a new field has to be added to both methods at mirrored places.
void TGDistLine::SaveState()
{
    TGTextObj::SaveState();
    for (double v : {X1, Y1, X2, Y2, dx, dy})
        Old_Data.push(v);
    for (int v : {sx1, sy1, sx2, sy2})
        Old_Data.push(static_cast<std::int32_t>(v));
    Old_Data.push(rConst);
    Old_Data.push(sConst);
    Old_Data.push(value);
    Old_Data.push(OutRect);
    for (double v : {_xm, _ym, _xn, _yn, _xs1, _ys1, _xs2, _ys2})
        Old_Data.push(v);
    Old_Data.pushStr(_pu);
    Old_Data.push(_valid1);
    Old_Data.push(_valid2);
}

void TGDistLine::RestoreState()
{
    // _valid2 was pushed last and therefore comes off first; the base class, which pushed first,
    // restores last.
    Old_Data.pop(_valid2);
    Old_Data.pop(_valid1);
    Old_Data.popStr(_pu);
    for (double* v : {&_ys2, &_xs2, &_ys1, &_xs1, &_yn, &_xn, &_ym, &_xm})
        Old_Data.pop(*v);
    Old_Data.pop(OutRect);
    Old_Data.pop(value);
    Old_Data.pop(sConst);
    Old_Data.pop(rConst);
    for (int* v : {&sy2, &sx2, &sy1, &sx1}) {
        // The value was pushed as a 32-bit integer, so it is popped into the same type before
        // being assigned to the int.
        std::int32_t i = 0;
        Old_Data.pop(i);
        *v = i;
    }
    for (double* v : {&dy, &dx, &Y2, &X2, &Y1, &X1})
        Old_Data.pop(*v);
    TGTextObj::RestoreState();
}

void TGDistLine::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    RegisterTextObjTexts();
    // The base class version is not called, so the menu holds just the two entries added below.
    Menu.Clear();
    Menu.Add(ResStr(RS_TextBoxHide), CMD_HIDE_OBJECT, [this](int t) { PopupItemClick(t); });
    Menu.Add(ResStr(RS_TextBoxColour), CMD_CHOOSE_COLOUR, [this](int t) { PopupItemClick(t); });
}

double TGDistLine::Dist(double xm, double ym)
{
    return TGTextObj::Dist(xm, ym);
}

double TGDistLine::GetValue(int selector) const
{
    // gvValue is the selector through which other objects read the measured number; all other
    // selectors are answered by the base class.
    return selector == gvValue ? value : TGTextObj::GetValue(selector);
}

QString TGDistLine::GetInfo() const
{
    RegisterMeasurementTexts();
    QString info = ObjInfoTexts(OI_MeasureDistance);
    const TGeoObj* a = Parent.Count() > 0 ? Parent[0] : nullptr;
    const TGeoObj* b = Parent.Count() > 1 && Parent[1] ? Parent[1] : a;
    InsertNameOf(a, info);
    InsertNameOf(b, info);
    return info;
}

QString TGDistLine::InsertMeasureText() const
{
    return GetFormattedName();
}

void TGDistLine::InsertMeasureInto(TMeasureTarget& Target) const { Target.PasteHTMLAtCaret(InsertMeasureText()); }

void TGDistLine::InitMoving(int xm, int ym)
{
    TGTextObj::InitMoving(xm, ym);
    // Remembers how far from the label centre the mouse took hold, so the label does not jump at
    // the first move. With the segment middle at 100, dx = 20 and a grab at 125, x_Offset is 5.
    x_Offset = xm - (Round((sx1 + sx2) / 2.0) + ClampedRound(dx));
    y_Offset = ym - (Round((sy1 + sy2) / 2.0) + ClampedRound(dy));
}

void TGDistLine::MoveToMouse()
{
    if (!ObjList)
        return;
    const TPoint m = ObjList->LastMousePos();
    // The inverse of InitMoving: with the middle at 100, a grab offset of 5 and the mouse now at
    // 145, dx becomes 40.
    dx = m.x - Round((sx1 + sx2) / 2.0) - x_Offset;
    dy = m.y - Round((sy1 + sy2) / 2.0) - y_Offset;
}

void TGDistLine::SetNewRelativPos()
{
    // The last mouse position must be taken over before the moving state ends; after that
    // UpdateParams computes from the parents again.
    MoveToMouse();
    WriteIsMoving(false);
}

// ===== TGAngleWidth =====

void TGAngleWidth::Init(TGeoObjListe* iObjList, TGeoObj* iObj, bool iis_visible)
{
    InitMeasurement(iObjList, iis_visible);
    if (iObj != nullptr)
        BecomesChildOf(iObj);
    TypComp[0] = TypComp[1] = MeasureKindNone;
    dx = 1.0;
    dy = 0.5;
    AssignName(ReadName());
    UpdateParams();
    DrawIt();
}

// The object's own text wins if there is one. Next comes the angle's name, provided the angle
// carries a label, and otherwise the names of its first three parents, as in "w(A;B;C)". A missing
// parent leaves its place empty, as in "w(A;;C)", so the others keep their positions.
QString TGAngleWidth::ReadName() const
{
    if (!FHTMLText.isEmpty())
        return FHTMLText;
    const TGeoObj* A = Parent.Count() > 0 ? Parent[0] : nullptr;
    if (A == nullptr)
        return TGTextObj::ReadName();
    TGeoObj* label = nullptr;
    if (A->HasNameObj(label) && label)
        return QStringLiteral("w(") + A->Name() + u')';
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names << (i < A->Parent.Count() && A->Parent[i] ? A->Parent[i]->Name() : QString());
    return QStringLiteral("w(") + names.join(u';') + u')';
}

// Makes the same choices as ReadName but with formatted names, so a change to one usually belongs
// in the other as well.
QString TGAngleWidth::GetFormattedName() const
{
    if (!FHTMLText.isEmpty())
        return FHTMLText;
    const TGeoObj* A = Parent.Count() > 0 ? Parent[0] : nullptr;
    if (A == nullptr)
        return TGTextObj::GetFormattedName();
    TGeoObj* label = nullptr;
    if (A->HasNameObj(label) && label)
        return QStringLiteral("w(") + A->GetFormattedName() + u')';
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names << (i < A->Parent.Count() && A->Parent[i] ? A->Parent[i]->GetFormattedName() : QString());
    return QStringLiteral("w(") + names.join(u';') + u')';
}

QString TGAngleWidth::InsertMeasureText() const
{
    const TGeoObj* A = Parent.Count() > 0 ? Parent[0] : nullptr;
    // Without a parent the inserted name is empty and the result is "w()".
    return QStringLiteral("w(") + LabelOrSymbolName(A) + u')';
}

QString TGAngleWidth::LabelOrSymbolName(const TGeoObj* GO)
{
    if (GO == nullptr)
        return QString();
    TGeoObj* label = nullptr;
    // The label must be a text object to supply HTML; any other label falls through to the
    // converted plain name.
    if (GO->HasNameObj(label) && label && label->IsA<TGTextObj>())
        return static_cast<const TGTextObj*>(label)->HTMLText();
    return UnicodeToSymbolHTML(GO->Name());
}

QString TGAngleWidth::ValueText() const
{
    const QString unit = ObjList ? ObjList->AngleUnit : QString();
    // value is kept in radians and converted only for the text: pi / 2 is shown as 90 followed by
    // the unit.
    return FloatToStrTrim(value * 180.0 / std::numbers::pi, Settings().AngleDecimals) + unit;
}

// Here (scrx, scry) is the anchor inside the figure and (sx1, sy1) the label centre. No segment is
// clipped, because a connector is worked out when drawing.
void TGAngleWidth::UpdateScreenCoords()
{
    if (!ObjList)
        return;
    PrepareDrawing(true);
    ObjList->GetWinCoords(X, Y, scrx, scry);
    ObjList->GetWinCoords(X1, Y1, sx1, sy1);
    _pu = ValueText();
    PlaceLabelBox(sx1, sy1);
}

bool TGAngleWidth::ConnectorEnd(double& bx, double& by) const
{
    // A label lying over its anchor needs no connector. DrawIt and EraseIt both ask here, so they
    // agree on whether there is a line and where it ends.
    if (OutRect.Contains(scrx, scry))
        return false;
    BorderPointTowards(scrx, scry, bx, by);
    return true;
}

void TGAngleWidth::DrawIt()
{
    if (!IsVisible() || !ObjList || !ObjList->TargetCanvas())
        return;
    PrepareDrawing(true);
    DrawLabel();
    double bx = 0.0, by = 0.0;
    if (ConnectorEnd(bx, by))
        DrawStyledSegment(*ObjList->TargetCanvas(), DrawnPenStyle(), Settings().PixPerCmX, scrx, scry, bx, by);
}

void TGAngleWidth::EraseIt()
{
    if (!IsVisible() || !ObjList || !ObjList->TargetCanvas())
        return;
    PrepareDrawing(false);
    TCanvas& canvas = *ObjList->TargetCanvas();
    canvas.SetBrush({Background(), bsSolid});
    canvas.FillRect(OutRect);
    double bx = 0.0, by = 0.0;
    if (ConnectorEnd(bx, by))
        DrawStyledSegment(canvas, psSolid, Settings().PixPerCmX, scrx, scry, bx, by);
}

void TGAngleWidth::AfterLoading(bool FromXML)
{
    TGDistLine::AfterLoading(FromXML);
    // Only a plain angle measurement from a non-XML file is converted; applying this to XML data
    // would divide an offset that is already in drawing units.
    if (FromXML || !IsExactly<TGAngleWidth>() || !ObjList)
        return;
    // Old files kept the label offset in pixels.
    const double ex = ObjList->e1x();
    const double ey = ObjList->e2y();
    if (ex == 0.0 || ey == 0.0)
        return;
    // e1x and e2y are pixels per drawing unit, so an offset of 30 pixels at 20 pixels per unit
    // becomes 1.5.
    dx /= ex;
    dy /= ey;
    X1 = X + dx;
    Y1 = Y + dy;
    X2 = Y2 = 0.0;
}

bool TGAngleWidth::ComputeAnchor()
{
    const TGeoObj* A = Parent.Count() > 0 ? Parent[0] : nullptr;
    double a1 = 0.0, a2 = 0.0, r = 0.0, vx = 0.0, vy = 0.0;
    if (A == nullptr || !A->DataValid() || !AngleGeometry(A, a1, a2, r, vx, vy))
        return false;
    // The anchor lies on the bisector at 0.66 of the arc radius. For angles 0 and pi / 2 with
    // radius 3, b is pi / 4, the anchor is 1.98 from the vertex, and value is pi / 2.
    const double b = (a1 + a2) / 2.0;
    const double x = vx + 0.66 * r * std::cos(b);
    const double y = vy + 0.66 * r * std::sin(b);
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    // Written only once the position is known to be finite, so after a failure the value and
    // anchor of the last good state remain. The sign of the sweep is dropped.
    value = std::fabs(a2 - a1);
    X = x;
    Y = y;
    return true;
}

void TGAngleWidth::UpdateParams()
{
    if (IsMoving()) {
        MoveToMouse();
        UpdateScreenCoords();
        return;
    }
    // Invalid is the starting state, and only a successful ComputeAnchor reverses it.
    // ComputeAnchor is virtual, so areas use this method unchanged.
    WriteDataValid(false);
    if (!ComputeAnchor())
        return;
    X1 = X + dx;
    Y1 = Y + dy;
    WriteDataValid(true);
    UpdateScreenCoords();
}

bool TGAngleWidth::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_ANGLE_VALUE || TGDistLine::IsCompatibleWith(ClassGroupId);
}

QString TGAngleWidth::GetInfo() const
{
    RegisterMeasurementTexts();
    QString info = ObjInfoTexts(OI_MeasureAngle);
    const TGeoObj* A = Parent.Count() > 0 ? Parent[0] : nullptr;
    for (int i = 0; i < 3; ++i)
        InsertNameOf(A && i < A->Parent.Count() ? A->Parent[i] : nullptr, info);
    return info;
}

void TGAngleWidth::InitMoving(int xm, int ym)
{
    TGTextObj::InitMoving(xm, ym);
    x_Offset = xm - sx1;
    y_Offset = ym - sy1;
}

void TGAngleWidth::MoveToMouse()
{
    // A zero scale would make the division below fail; the label then stays where it is.
    if (!ObjList || ObjList->e1x() == 0.0 || ObjList->e2y() == 0.0)
        return;
    const TPoint m = ObjList->LastMousePos();
    // Pixels are turned into drawing units: with the anchor at 100, a grab offset of 5, the mouse
    // at 145 and 20 pixels per unit, dx is 40 / 20 = 2.
    dx = (m.x - scrx - x_Offset) / ObjList->e1x();
    dy = (m.y - scry - y_Offset) / ObjList->e2y();
    // The label position must follow at once, since UpdateParams goes straight on to
    // UpdateScreenCoords during a drag.
    X1 = X + dx;
    Y1 = Y + dy;
}

// ===== TGAreaSize =====

QString TGAreaSize::ReadName() const
{
    const TGeoObj* A = Parent.Count() > 0 ? Parent[0] : nullptr;
    if (A == nullptr)
        return TGTextObj::ReadName();
    return QStringLiteral("area(") + A->Name() + u')';
}

QString TGAreaSize::GetFormattedName() const
{
    const TGeoObj* A = Parent.Count() > 0 ? Parent[0] : nullptr;
    if (A == nullptr)
        return TGTextObj::GetFormattedName();
    return QStringLiteral("area(") + A->GetFormattedName() + u')';
}

QString TGAreaSize::InsertMeasureText() const
{
    const TGeoObj* A = Parent.Count() > 0 ? Parent[0] : nullptr;
    return QStringLiteral("area(") + LabelOrSymbolName(A) + u')';
}

QString TGAreaSize::ValueText() const
{
    const QString unit = ObjList ? ObjList->AreaUnit : QString();
    // The leading space becomes part of _pu, so PlaceLabelBox includes it in the width of the box.
    return u' ' + FloatToStrTrim(value, Settings().AreaDecimals) + unit;
}

bool TGAreaSize::ComputeAnchor()
{
    const TGeoObj* A = Parent.Count() > 0 ? Parent[0] : nullptr;
    // The parent has to be a TGParentObj with valid data before it is asked for its area and
    // position through GetValue.
    if (A == nullptr || !A->IsA<TGParentObj>() || !A->DataValid())
        return false;
    const double v = A->GetValue(gvArea);
    const double x = A->GetValue(gvX);
    const double y = A->GetValue(gvY);
    // All three answers are checked before any is stored, so value and anchor always belong to the
    // same state of the parent.
    if (!std::isfinite(v) || !std::isfinite(x) || !std::isfinite(y))
        return false;
    value = v;
    X = x;
    Y = y;
    return true;
}

QString TGAreaSize::GetInfo() const
{
    RegisterMeasurementTexts();
    QString info = ObjInfoTexts(OI_MeasureArea);
    const TGeoObj* A = Parent.Count() > 0 ? Parent[0] : nullptr;
    // A filled region made from one boundary is named after that boundary.
    if (A && A->IsKindOf("TGArea") && A->Parent.Count() == 1 && A->Parent[0])
        A = A->Parent[0];
    InsertNameOf(A, info);
    return info;
}

// ===== registration =====

void RegisterMeasurementClasses()
{
    RegisterMeasurementTexts();
    ClassRegistry<TGeoObj>& reg = GeoClassRegistry();
    reg.Register<TGDistLine>();
    reg.Register<TGAngleWidth>();
    reg.Register<TGAreaSize>();
    // d( ) and w( ) in terms read their values from hidden measurements.
    SetHiddenDistFactory([](TGeoObjListe& list, TGeoObj* p1, TGeoObj* p2) -> std::unique_ptr<TGeoObj> {
        // The last argument creates the measurement invisible: DrawIt returns at once, while Init
        // still runs UpdateParams and so provides the value. The caller owns the returned object.
        return NewGeoObj<TGDistLine>(&list, p1, p2, false);
    });
    SetHiddenAngleWidthFactory([](TGeoObjListe& list, TGeoObj* angle) -> std::unique_ptr<TGeoObj> {
        return NewGeoObj<TGAngleWidth>(&list, angle, false);
    });
}

} // namespace planora
