// The angle mark: computation from its three points, painting as sector, square or sector with a
// dot, hit test and distance along its arc, name label in polar form about the vertex, XML.
#include "figures/GAngle.h"

#include "math/LineCircle.h"
#include "model/GeoObjListe.h"
#include "model/GeoObjListeXml.h"
#include "platform/LegacyStream.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "primitives/PrimitiveTexts.h"
#include "support/DrawPrimitives.h"
#include "support/GlobVars.h"
#include "support/TextHelpers.h"

#include <cmath>
#include <numbers>

namespace planora {

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2.0 * std::numbers::pi;
constexpr double DotHalfSize = 3.0;
constexpr TColor clYellow = 0x00FFFF;

// Scales (x, y) to length len; a vector within Eps of zero is left as it is.
TFloatPoint ScaledTo(double x, double y, double len)
{
    // The length is measured first so that the division stays defined: (3, 4) scaled to 10 has d =
    // 5 and gives (6, 8). Callers for which a zero vector matters test for it themselves.
    const double d = std::hypot(x, y);
    if (d <= Eps)
        return {x, y};
    return {x * len / d, y * len / d};
}
} // namespace

// ================================================================== creation

void TGAngle::Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iP2, TGeoObj* iP3, bool iis_visible)
{
    // The parents are registered as first leg, vertex, second leg; CopyParentPoints relies on
    // index 1 being the vertex. UpdateParams has to run before DrawIt, which paints from the
    // screen points and directions it computes.
    TGeoObj::Init(iObjList, iis_visible);
    BecomesChildOf(iP1);
    BecomesChildOf(iP2);
    BecomesChildOf(iP3);
    Radius = DefaultRadius;
    Reversed = false;
    UpdateParams();
    DrawIt();
}

void TGAngle::InitBlueprintOf(const TGeoObj* GO, int iGeoNum)
{
    // Radius and orientation start from the defaults and are taken over only when the source is
    // itself an angle mark, so a null or foreign source still leaves both fields defined.
    TGeoObj::InitBlueprintOf(GO, iGeoNum);
    Radius = DefaultRadius;
    Reversed = false;
    if (GO && GO->IsA<TGAngle>()) {
        Radius = static_cast<const TGAngle*>(GO)->Radius;
        Reversed = static_cast<const TGAngle*>(GO)->Reversed;
    }
}

// Unlike InitBlueprintOf, a null or foreign blueprint leaves the current radius and orientation
// untouched.
void TGAngle::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGeoObj::GetSpecialDataFrom(BluePrint, MakNum);
    if (BluePrint && BluePrint->IsA<TGAngle>()) {
        Radius = static_cast<const TGAngle*>(BluePrint)->Radius;
        Reversed = static_cast<const TGAngle*>(BluePrint)->Reversed;
    }
}

std::unique_ptr<TGeoObj> NewHiddenAngle(TGeoObjListe& list, TGeoObj* a, TGeoObj* vertex, TGeoObj* c)
{
    return NewGeoObj<TGAngle>(&list, a, vertex, c, false);
}

// ================================================================== geometry

double TGAngle::Sweep() const noexcept
{
    // The sweep runs counter-clockwise from Angle1 to Angle2, in radians. ComputeDirections
    // normally has Angle2 raised already, as in 380° - 350° = 30°; the correction covers
    // directions that were not raised, where 20° - 350° = -330° also becomes 30°.
    double s = Angle2 - Angle1;
    if (s < 0.0)
        s += TwoPi;
    return s;
}

// Tests the sweep rather than the bare angle between the legs, so a 270° mark does not count as a
// right angle.
bool TGAngle::IsRightAngle() const noexcept
{
    return std::abs(Sweep() - Pi / 2.0) <= Settings().AngleEps;
}

// Painting, erasing, dragging and Dist share this choice, so the square's geometry is used
// consistently by all of them.
bool TGAngle::IsDrawnAsSquare() const noexcept
{
    return IsRightAngle() && !Settings().RightAngleDot;
}

bool TGAngle::CopyParentPoints()
{
    // All three parents are checked before the first coordinate is copied, so a missing or invalid
    // parent leaves the previous points complete instead of mixing old and new ones.
    if (Parent.Count() < 3)
        return false;
    for (int i = 0; i < 3; ++i)
        if (Parent[i] == nullptr || !Parent[i]->DataValid())
            return false;
    for (int i = 0; i < 3; ++i) {
        // With Reversed set, the indices 0, 1, 2 read the parents 2, 1, 0: the legs trade places
        // and the vertex stays in the middle. The parent list itself keeps its order.
        const TGeoObj* P = Parent[Reversed ? 2 - i : i];
        dpX[static_cast<size_t>(i)] = P->X;
        dpY[static_cast<size_t>(i)] = P->Y;
    }
    return true;
}

// Returns false, with both directions unchanged, when either leg end lies on the vertex within
// DistEps. On success Angle2 is not below Angle1, as the label's bisector and the sweep test in
// Dist need.
bool TGAngle::ComputeDirections(bool tolerant)
{
    const double eps = Settings().DistEps;
    for (size_t leg : {size_t{0}, size_t{2}})
        if (std::abs(dpX[leg] - dpX[1]) + std::abs(dpY[leg] - dpY[1]) <= eps)
            return false;
    Angle1 = VectorAngle(dpX[0] - dpX[1], dpY[0] - dpY[1]);
    Angle2 = VectorAngle(dpX[2] - dpX[1], dpY[2] - dpY[1]);
    // Directions of 350° and 20° become 350° and 380°, a sweep of 30°. In tolerant mode a
    // shortfall below a hundredth of AngleEps counts as rounding and collapses to zero.
    if (Angle2 < Angle1) {
        // Directions that differ only by rounding are a zero angle, not a full turn.
        if (!tolerant || Angle1 - Angle2 >= Settings().AngleEps / 100.0)
            Angle2 += TwoPi;
        else
            Angle2 = Angle1;
    }
    return true;
}

// Turns a sweep above a half turn into its complement: directions 0° and 270° swap to 270° and 0°,
// the latter is raised to 360°, and the sweep becomes 90°. Reversed remembers the swap, so the
// next CopyParentPoints delivers the points in the new order.
void TGAngle::FlipSides()
{
    Reversed = !Reversed;
    std::swap(dpX[0], dpX[2]);
    std::swap(dpY[0], dpY[2]);
    Angle1 = VectorAngle(dpX[0] - dpX[1], dpY[0] - dpY[1]);
    Angle2 = VectorAngle(dpX[2] - dpX[1], dpY[2] - dpY[1]);
    if (Angle2 < Angle1 - Eps)
        Angle2 += TwoPi;
}

void TGAngle::UpdateRadiusFromMouse()
{
    // Reads ObjList unchecked; UpdateParams calls this only after testing it. For the sector the
    // radius is the mouse's distance from the vertex, with the y part corrected by yAspect.
    const double mx = ObjList->LastLogMouseX(), my = ObjList->LastLogMouseY();
    if (!IsDrawnAsSquare()) {
        Radius = std::hypot(dpX[1] - mx, (dpY[1] - my) * ObjList->yAspect);
        return;
    }
    // The square's side follows the larger distance of the mouse from the two legs.
    Radius = std::max(DistPt2Line(dpX[1], dpY[1], dpX[0], dpY[0], mx, my),
                      DistPt2Line(dpX[1], dpY[1], dpX[2], dpY[2], mx, my));
}

void TGAngle::UpdateParams()
{
    // Validity is set anew on each update because UpdateScreenCoords may have withdrawn it for a
    // leg too short on the screen; without this the mark would stay invalid after zooming in
    // again.
    WriteDataValid(true);
    // While the mark itself is dragged only its radius changes; points and directions stay as they
    // were computed before.
    if (ObjList && ObjList->DraggedObj() == this) {
        UpdateRadiusFromMouse();
    } else if (!CopyParentPoints() || !ComputeDirections(true)) {
        WriteDataValid(false);
    } else if (!Settings().OrientedAngles && Sweep() > Pi) {
        // Without oriented angles the mark shows the smaller side, so a sweep above Pi is flipped.
        // With them the order of the parents decides and reflex angles remain.
        FlipSides();
    }
    UpdateScreenCoords();
}

void TGAngle::UpdateScreenCoords()
{
    if (!DataValid() || ObjList == nullptr)
        return;
    // One of the three points known to the window is enough to show the mark. When none is, the
    // screen points keep their previous values.
    bool canShow = false;
    for (size_t i = 0; i < 3; ++i)
        canShow = canShow || ObjList->LogWinKnows(dpX[i], dpY[i]) > 0;
    SetDataCanShow(canShow);
    if (!canShow)
        return;
    for (size_t i = 0; i < 3; ++i)
        ObjList->GetWinCoords(dpX[i], dpY[i], spX[i], spY[i]);
    // A leg that collapses onto the vertex on the screen has no direction to draw.
    for (size_t leg : {size_t{0}, size_t{2}})
        if (std::abs(spX[leg] - spX[1]) + std::abs(spY[leg] - spY[1]) <= 2)
            WriteDataValid(false);
}

// Places the points on the legacy pixel grid: each coordinate is scaled and rounded to a whole
// pixel, then the world point is read back from that pixel. Without a list the world points stay
// as they were.
void TGAngle::VirtualizeCoords()
{
    TGeoObj::VirtualizeCoords();
    const double f = Settings().LegacyScreenScale;
    for (size_t i = 0; i < 3; ++i) {
        spX[i] = ClampedRound(dpX[i] * f);
        spY[i] = ClampedRound(dpY[i] * f);
        if (ObjList)
            ObjList->GetLogCoords(spX[i], spY[i], dpX[i], dpY[i]);
    }
}

void TGAngle::AfterLoading(bool FromXML)
{
    // Radius is kept in world units: a stored 40 pixels at 20 pixels per unit becomes 2. A unit
    // length near zero leaves it unconverted rather than dividing by it.
    TGeoObj::AfterLoading(FromXML);
    // Binary files stored the radius in pixels.
    if (!FromXML && ObjList && std::abs(ObjList->e1x()) > Eps)
        Radius /= ObjList->e1x();
    // A degenerate leg leaves the directions as read; the next update invalidates the mark.
    ComputeDirections(false);
    // This comes after the directions are computed, since a changed name goes through SetNewName.
    if (ObjList && NeedsOldAngleNameUpdate(*ObjList))
        UpdateOldNameData();
}

// ================================================================== label

void TGAngle::SetNewNameParamsIn(TGeoObj* Label)
{
    if (Label == nullptr)
        return;
    // The old offset is fetched first so that r survives when the radius is too small to divide
    // by.
    double r = 0.0, s = 0.0;
    Label->GetNameOffset(r, s);
    const double dx = Label->X - dpX[1], dy = Label->Y - dpY[1];
    // The offset is an angle from the bisector and a distance in radii. With directions 0° and
    // 90°, radius 2 and a label 3 away at 60°, s is 15° and r is 1.5, so the label follows when
    // the mark is resized or turned.
    s = VectorAngle(dx, dy) - (Angle1 + Angle2) / 2.0;
    if (Radius > Settings().DistEps)
        r = std::hypot(dx, dy) / Radius;
    Label->SetNameOffset(r, s);
}

void TGAngle::UpdateNameCoordsIn(TGeoObj* Label)
{
    if (Label == nullptr)
        return;
    // The label takes over the mark's validity before the early return, so an invalid mark also
    // invalidates its label.
    Label->WriteDataValid(DataValid());
    double r = 0.0, s = 0.0;
    if (!DataValid() || !Label->GetNameOffset(r, s))
        return;
    // Inverse of SetNewNameParamsIn: a bisector of 45° plus 15° gives 60°, and radius 2 times 1.5
    // gives the distance 3.
    const double a = (Angle1 + Angle2) / 2.0 + s;
    Label->X = dpX[1] + Radius * r * std::cos(a);
    Label->Y = dpY[1] + Radius * r * std::sin(a);
}

// ================================================================== painting

void TGAngle::PrepareDrawing(bool Own)
{
    TGeoObj::PrepareDrawing(Own);
    TCanvas* canvas = ObjList ? ObjList->TargetCanvas() : nullptr;
    if (canvas == nullptr)
        return;
    // For erasing, the shape is filled with the background colour; the fill settings below matter
    // only when the mark paints itself.
    if (!Own) {
        canvas->SetBrush(TBrush{ObjList->BackgroundColor, bsSolid});
        return;
    }
    const TColor pen = canvas->Pen().Color;
    if (Settings().FilledAngles)
        canvas->SetBrush(TBrush{pen == clBlack ? clYellow : LightenColor(pen, 0.333), bsSolid});
    else
        canvas->SetBrush(TBrush{pen, bsClear});
}

// World radius to whole pixels, the reverse of the division in AfterLoading: 2 units at 20 pixels
// per unit give 40. ObjList must be set.
int TGAngle::ScreenRadius() const
{
    return ClampedRound(Radius * ObjList->e1x());
}

// Both legs as vectors from the vertex, cut or stretched to r pixels; y grows downwards here,
// unlike in IsNearMouse.
void TGAngle::ScreenLegs(double r, TFloatPoint& u, TFloatPoint& w) const
{
    u = ScaledTo(spX[0] - spX[1], spY[0] - spY[1], r);
    w = ScaledTo(spX[2] - spX[1], spY[2] - spY[1], r);
}

void TGAngle::DrawSector(bool withOutline)
{
    TCanvas& canvas = *ObjList->TargetCanvas();
    // The circle's box is 2r wide and centred on the vertex. The first leg is passed before the
    // second, so the swap made by FlipSides also selects the side that is painted.
    const int r = ScreenRadius();
    const int vx = spX[1], vy = spY[1];
    const TPen pen = canvas.Pen();
    // The pie fills only: its radii would otherwise show as legs of the mark.
    canvas.SetPen(TPen{canvas.Brush().Color, 1, psSolid});
    canvas.Pie(vx - r, vy - r, vx + r, vy + r, spX[0], spY[0], spX[2], spY[2]);
    canvas.SetPen(pen);
    if (withOutline)
        canvas.Arc(vx - r, vy - r, vx + r, vy + r, spX[0], spY[0], spX[2], spY[2]);
}

void TGAngle::DrawSquare()
{
    TCanvas& canvas = *ObjList->TargetCanvas();
    TFloatPoint u, w;
    ScreenLegs(ScreenRadius(), u, w);
    const double vx = spX[1], vy = spY[1];
    // A and B lie on the legs and C is the corner opposite the vertex. With u = (10, 0) and w =
    // (0, -10), they are offset from the vertex by (10, 0), (0, -10) and (10, -10).
    const TPoint A{ClampedRound(vx + u.x), ClampedRound(vy + u.y)};
    const TPoint C{ClampedRound(vx + u.x + w.x), ClampedRound(vy + u.y + w.y)};
    const TPoint B{ClampedRound(vx + w.x), ClampedRound(vy + w.y)};
    const TPen pen = canvas.Pen();
    canvas.SetPen(TPen{canvas.Brush().Color, 1, psSolid});
    canvas.Polygon({TPoint{spX[1], spY[1]}, A, C, B});
    canvas.SetPen(pen);
    // The outline leaves out the vertex, so only the two sides facing away from it are drawn.
    canvas.Polyline({A, C, B});
}

void TGAngle::DrawIt()
{
    if (!IsVisible() || ObjList == nullptr || ObjList->TargetCanvas() == nullptr)
        return;
    PrepareDrawing(true);
    if (!IsRightAngle()) {
        // A zero angle paints nothing, and EraseIt skips it by the same test.
        if (Sweep() > Settings().AngleEps)
            DrawSector(true);
        return;
    }
    if (!Settings().RightAngleDot) {
        DrawSquare();
        return;
    }
    DrawSector(true);
    TCanvas& canvas = *ObjList->TargetCanvas();
    TFloatPoint u, w;
    ScreenLegs(ScreenRadius(), u, w);
    // For legs at right angles the dot's centre lies on the bisector at about 0.57 of the radius:
    // with 40-pixel legs it is 16 pixels along each of them.
    const int cx = ClampedRound(spX[1] + 0.4 * (u.x + w.x));
    const int cy = ClampedRound(spY[1] + 0.4 * (u.y + w.y));
    const int d = static_cast<int>(DotHalfSize);
    canvas.SetBrushColor(canvas.Pen().Color);
    canvas.Ellipse(cx - d, cy - d, cx + d, cy + d);
}

void TGAngle::EraseIt()
{
    if (!IsVisible() || ObjList == nullptr || ObjList->TargetCanvas() == nullptr)
        return;
    if (!IsRightAngle() && Sweep() <= Settings().AngleEps)
        return;
    PrepareDrawing(false);
    // The areas erased are built from the same points and radius as the painted ones, so this must
    // run before those change. Any change to the shape in DrawSquare or DrawSector belongs here
    // too.
    if (IsDrawnAsSquare()) {
        TCanvas& canvas = *ObjList->TargetCanvas();
        TFloatPoint u, w;
        ScreenLegs(ScreenRadius(), u, w);
        const double vx = spX[1], vy = spY[1];
        canvas.Polygon({TPoint{spX[1], spY[1]}, TPoint{ClampedRound(vx + u.x), ClampedRound(vy + u.y)},
                        TPoint{ClampedRound(vx + u.x + w.x), ClampedRound(vy + u.y + w.y)},
                        TPoint{ClampedRound(vx + w.x), ClampedRound(vy + w.y)}});
        return;
    }
    TCanvas& canvas = *ObjList->TargetCanvas();
    const int r = ScreenRadius();
    canvas.Pie(spX[1] - r, spY[1] - r, spX[1] + r, spY[1] + r, spX[0], spY[0], spX[2], spY[2]);
}

// ================================================================== hit test

bool TGAngle::IsNearMouse()
{
    if (!DataValid() || ObjList == nullptr)
        return false;
    // Screen vectors with y up, so that the arc runs counter-clockwise as in the world.
    const double a1x = spX[0] - spX[1], a1y = -(spY[0] - spY[1]);
    const double a3x = spX[2] - spX[1], a3y = -(spY[2] - spY[1]);
    if (std::hypot(a1x, a1y) <= Eps || std::hypot(a3x, a3y) <= Eps)
        return false;
    const double c = Radius * ObjList->e1x();
    const TFloatPoint s = ScaledTo(a1x, a1y, c);
    const TFloatPoint e = ScaledTo(a3x, a3y, c);
    const TPoint M = ObjList->LastMousePos();
    // Arc ends and mouse are all relative to the vertex, so the arc is centred on (0, 0), and the
    // distance is in pixels like the catch distance.
    return DistPt2OriArc(s.x, s.y, e.x, e.y, M.x - spX[1], -(M.y - spY[1])) < Settings().CatchDistance;
}

double TGAngle::Dist(double xm, double ym)
{
    // 1e300 stands for no hit and remains in LastDist unless the point is both near the outline
    // and within the sweep. Distances here are in world units.
    LastDist = 1e300;
    const double vx = dpX[1], vy = dpY[1];
    double a = 0.0;
    if (!IsDrawnAsSquare()) {
        a = std::abs(std::hypot(xm - vx, ym - vy) - Radius);
    } else {
        const double l1 = std::hypot(dpX[0] - vx, dpY[0] - vy);
        const double l2 = std::hypot(dpX[2] - vx, dpY[2] - vy);
        if (l1 <= Eps || l2 <= Eps) {
            // A leg without direction gets a distance above the limit of 1.0 tested below, so it
            // ends as no hit.
            a = 100.0;
        } else {
            const TFloatPoint u = ScaledTo(dpX[0] - vx, dpY[0] - vy, Radius);
            const TFloatPoint w = ScaledTo(dpX[2] - vx, dpY[2] - vy, Radius);
            // Only the square's two outer sides count, the same ones DrawSquare outlines.
            a = std::min(DistPt2Segment(vx + u.x, vy + u.y, vx + u.x + w.x, vy + u.y + w.y, xm, ym),
                         DistPt2Segment(vx + w.x, vy + w.y, vx + w.x + u.x, vy + w.y + u.y, xm, ym));
        }
    }
    if (a >= 1.0)
        return LastDist;
    const double dir = VectorAngle(xm - vx, ym - vy);
    // Angle2 may exceed a full turn, so the direction is also tried one turn higher: in a sweep
    // from 350° to 380°, a point at 10° is found as 370°.
    auto inSweep = [this](double d) { return d >= Angle1 && d < Angle2; };
    if (inSweep(dir) || inSweep(dir + TwoPi))
        LastDist = a;
    return LastDist;
}

// ================================================================== protocol

void TGAngle::WriteShowsAlways(bool Value)
{
    // Hiding the mark hides its label or measurement too; showing it leaves them alone.
    if (!Value)
        for (int i = 0; i < Children.Count(); ++i)
            if (TGeoObj* child = Children[i]) {
                child->WriteShowsAlways(false);
                // The loop ends at the first child present; further children keep their setting.
                break;
            }
    TGeoObj::WriteShowsAlways(Value);
}

QString TGAngle::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("α"));
}

// Two marks are equal when they share the same parents in the same order. Exchanged legs make a
// different mark, while radius and orientation do not count.
bool TGAngle::HasSameDataAs(const TGeoObj* GO) const
{
    if (GO == nullptr || !GO->IsExactly<TGAngle>() || GO->Parent.Count() != Parent.Count() || Parent.Count() != 3)
        return false;
    for (int i = 0; i < 3; ++i)
        if (GO->Parent[i] != Parent[i])
            return false;
    return true;
}

bool TGAngle::IsCompatibleWith(int ClassGroupId) const
{
    switch (ClassGroupId) {
    case CG_DRAGGABLE:
    case CG_NAMEABLE:
    case CG_ANGLE_OR_POINT:
    case CG_ANGLE_VALUE: return true;
    default: return TGeoObj::IsCompatibleWith(ClassGroupId);
    }
}

// The values go onto a stack behind those of the base class. RestoreState must pop them in exactly
// the reverse order and call the base last, so a new field needs a line in both methods.
void TGAngle::SaveState()
{
    TGeoObj::SaveState();
    Old_Data.push(dpX);
    Old_Data.push(dpY);
    Old_Data.push(spX);
    Old_Data.push(spY);
    Old_Data.push(Angle1);
    Old_Data.push(Angle2);
    Old_Data.push(Radius);
    Old_Data.push(Reversed);
}

void TGAngle::RestoreState()
{
    Old_Data.pop(Reversed);
    Old_Data.pop(Radius);
    Old_Data.pop(Angle2);
    Old_Data.pop(Angle1);
    Old_Data.pop(spY);
    Old_Data.pop(spX);
    Old_Data.pop(dpY);
    Old_Data.pop(dpX);
    TGeoObj::RestoreState();
}

void TGAngle::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    StartStandardContextMenu(Menu);
    // The entry calls back into this object, so the mark must outlive any menu that can still be
    // clicked.
    auto click = [this](int tag) { PopupItemClick(tag); };
    Menu.Add(QStringLiteral("Linienart..."), CMD_LINE_STYLE_MENU, click);
}

// The angle's value is the sweep in radians, after any flip.
double TGAngle::GetValue(int selector) const
{
    if (selector == gvValue)
        return Sweep();
    return TGeoObj::GetValue(selector);
}

int TGAngle::GetMatchingCursor(TPoint /*mpt*/) const
{
    return crPliers;
}

QString TGAngle::GetInfo() const
{
    QString text = ObjInfoTexts(OI_Angle);
    InsertNameOf(this, text);
    // The mark's own name goes in first, then the parents in list order, whatever Reversed says.
    for (int i = 0; i < Parent.Count() && i < 3; ++i)
        InsertNameOf(Parent[i], text);
    return text;
}

void TGAngle::UpdateOldNameData()
{
    QString name = Name();
    bool changed = false;
    for (QChar& ch : name) {
        const bool latin = (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z');
        if (!latin)
            continue;
        const QChar u = SymbolCharToUnicode(ch);
        // A result with code 21, or the letter itself, leaves the character as it is. Renaming and
        // marking the drawing as changed happen only if at least one letter was replaced.
        if (u.unicode() != 21 && u != ch) {
            ch = u;
            changed = true;
        }
    }
    if (!changed)
        return;
    SetNewName(name);
    if (ObjList)
        ObjList->IsDirty = true;
}

// ================================================================== XML

pugi::xml_node TGAngle::CreateObjNode(pugi::xml_node& ListNode) const
{
    // The two directions are not written, because AfterLoading computes them again from the
    // points.
    pugi::xml_node node = TGeoObj::CreateObjNode(ListNode);
    pugi::xml_node pos = node.append_child("position");
    static constexpr const char* names[3][2] = {{"x1", "y1"}, {"x2", "y2"}, {"x3", "y3"}};
    for (size_t i = 0; i < 3; ++i) {
        xml::SetAttrFloat(pos, names[i][0], dpX[i]);
        xml::SetAttrFloat(pos, names[i][1], dpY[i]);
    }
    pugi::xml_node line = node.append_child("line");
    xml::SetAttrFloat(line, "radius", Radius);
    xml::SetAttr(line, "reversed", Reversed ? QStringLiteral("true") : QStringLiteral("false"));
    return node;
}

void TGAngle::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGeoObj::CreateFromDomData(iObjList, DE);
    const pugi::xml_node pos = DE.child("position");
    static constexpr const char* names[3][2] = {{"x1", "y1"}, {"x2", "y2"}, {"x3", "y3"}};
    // Missing coordinates read as 0. Without any position all three points coincide, which
    // ComputeDirections rejects until the parents supply real ones.
    for (size_t i = 0; i < 3; ++i) {
        dpX[i] = xml::AttrFloat(pos, names[i][0], 0.0);
        dpY[i] = xml::AttrFloat(pos, names[i][1], 0.0);
    }
    const pugi::xml_node line = DE.child("line");
    Radius = xml::AttrFloat(line, "radius", DefaultRadius);
    Reversed = xml::HasAttr(line, "reversed") && xml::IsTrueText(xml::Attr(line, "reversed"));
}

void TGAngle::Load(TLegacyReader& S, TGeoObjListe* iObjList)
{
    // The reads must follow the record's order exactly, since a skipped or exchanged field would
    // shift all that comes after it. The radius is still in pixels here; AfterLoading converts it.
    ReadGeoObjRecord(*this, S, iObjList);
    for (size_t i = 0; i < 3; ++i) {
        dpX[i] = S.ReadDouble();
        dpY[i] = S.ReadDouble();
    }
    Angle1 = S.ReadDouble();
    Angle2 = S.ReadDouble();
    Radius = S.ReadDouble();
    Reversed = S.ReadU8() != 0;
}

// Same order of fields as in Load, taken from typed values instead of raw bytes, with the radius
// again in pixels.
void TGAngle::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    ReadGeoObjRecord32(*this, R, iObjList);
    for (size_t i = 0; i < 3; ++i) {
        dpX[i] = R.ReadFloat();
        dpY[i] = R.ReadFloat();
    }
    Angle1 = R.ReadFloat();
    Angle2 = R.ReadFloat();
    Radius = R.ReadFloat();
    Reversed = R.ReadBoolean();
}

} // namespace planora
