/*
 * Implements the bounded kinds of straight line: segments between two points, sticks of fixed
 * length, arrows, and rays that start at a point. The parents are the source of the geometry:
 * UpdateParams copies their world coordinates into the line, derives its Hesse form and validity,
 * and then calls UpdateScreenCoords for the pixel values that drawing and mouse tests read.
 * Parameters along a line run from 0 at the first point to 1 at the second in the inclusion tests,
 * while a ray's own parameter is a distance from its start. A stick also maintains the links
 * between its two end points, which are what makes them hold the length. SaveState and
 * RestoreState share one stack, so each restore pops in exactly the reverse order of its save.
 */
#include "primitives/GSegment.h"

#include "math/LineCircle.h"
#include "math/MathBasics.h"
#include "model/DerivedInterfaces.h"
#include "model/GeoObjListe.h"
#include "platform/LegacyStream.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "primitives/GPoint.h"
#include "primitives/PrimitiveTexts.h"
#include "support/DrawPrimitives.h"
#include "support/TextHelpers.h"

#include <cmath>

namespace planora {

namespace {
QString T2(double v)
{
    return FloatToStrTrim(v, 2);
}

// Inserts the range text in front of the final " }" of an equation.
QString WithRange(QString eq, const QString& range)
{
    // An equation shorter than two characters has no closing part to split, so it is returned as
    // it is and the range is dropped.
    if (eq.size() >= 2)
        eq.insert(eq.size() - 2, range);
    return eq;
}

// Names go in as the calls come, the object's own first and then the others in list order. Null
// entries are skipped, so an incomplete parent list can be passed straight from ParentAt.
QString FillNames(int id, const TGeoObj* self, std::initializer_list<const TGeoObj*> others)
{
    QString s = ResStr(id);
    self->InsertNameOf(self, s);
    for (const TGeoObj* o : others)
        if (o)
            self->InsertNameOf(o, s);
    return s;
}

// Gives null for an index past the end instead of reading beyond the list, which lets callers test
// for a missing parent in one step.
TGeoObj* ParentAt(const TGeoObj* GO, int i)
{
    return i < GO->Parent.Count() ? GO->Parent[i] : nullptr;
}
} // namespace

QString SymbolLE()
{
    // Code 0xA3 is the less-or-equal sign only in the Symbol font's own encoding; as a Unicode
    // character it is the pound sign. The font tag has to stay around it.
    return QStringLiteral("<font face=\"Symbol\"> ") + QChar(0xA3) + QStringLiteral(" </font>");
}

QString SymbolGE()
{
    return QStringLiteral("<font face=\"Symbol\"> ") + QChar(0xB3) + QStringLiteral(" </font>");
}

// ================================================================ TGShortLine

QString TGShortLine::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("s"));
}

bool TGShortLine::HasSameDataAs(const TGeoObj* GO) const
{
    // The end points match in either order, so segment AB equals BA. The class must be identical,
    // not merely related; the stick's comparison relies on this for its cast.
    return GO && &GO->GetClassInfo() == &GetClassInfo() && GO->Parent.Count() == 2 && Parent.Count() == 2 &&
           IsSameUnorderedPair(Parent[0], Parent[1], GO->Parent[0], GO->Parent[1]);
}

void TGShortLine::UpdateScreenCoords()
{
    if (!DataValid() || ObjList == nullptr)
        return;
    // A valid segment outside the window is only marked as not showable. Its pixel pair then keeps
    // the previous values, so they mean something only while DataCanShow holds.
    SetDataCanShow(IsInLogWindow());
    if (DataCanShow())
        SetScreenPairFromPoints();
}

void TGShortLine::UpdateNameCoordsIn(TGeoObj* Label)
{
    PlaceLabelBySegmentParam(Label);
}

void TGShortLine::SetNewNameParamsIn(TGeoObj* Label)
{
    StoreLabelSegmentParam(Label);
}

bool TGShortLine::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_SEGMENT_OR_POINT || ClassGroupId == CG_SEGMENT ||
           TGStraightLine::IsCompatibleWith(ClassGroupId);
}

bool TGShortLine::IsNearMouse()
{
    if (ObjList == nullptr)
        return false;
    const TPoint m = ObjList->LastMousePos();
    // Measured in pixels on the cached screen ends, so the reach of the mouse is the same at every
    // zoom.
    return DistPt2Segment(sx1, sy1, sx2, sy2, m.x, m.y) < Settings().CatchDistance;
}

double TGShortLine::Dist(double xm, double ym)
{
    LastDist = DistPt2Segment(X1, Y1, X2, Y2, xm, ym);
    return LastDist;
}

double TGShortLine::GetValue(int selector) const
{
    switch (selector) {
    // An invalid segment has length 0, while the two cases below return the midpoint without
    // asking for validity. Ends (0,0) and (4,2) give 2 for gvX and 1 for gvY.
    case gvValue: case gvLength: return DataValid() ? std::hypot(X2 - X1, Y2 - Y1) : 0.0;
    case gvX: return (X1 + X2) / 2.0;
    case gvY: return (Y1 + Y2) / 2.0;
    default: return 0.0;
    }
}

QString TGShortLine::GetDataStr() const
{
    const QString eq = EquationText(false);
    // The range is stated in the coordinate that changes more, because a vertical segment would
    // shrink to a single x value. Ends (1,2) and (4,3) differ by 3 and 1, so x runs from 1 to 4; a
    // tie goes to y.
    if (std::abs(X2 - X1) > std::abs(Y2 - Y1))
        return WithRange(eq, QStringLiteral(";  ") + T2(std::min(X1, X2)) + SymbolLE() + QStringLiteral("x") +
                                 SymbolLE() + T2(std::max(X1, X2)));
    return WithRange(eq, QStringLiteral(";  ") + T2(std::min(Y1, Y2)) + SymbolLE() + QStringLiteral("y") +
                             SymbolLE() + T2(std::max(Y1, Y2)));
}

QString TGShortLine::GetInfo() const
{
    return FillNames(RS_InfoSegment, this, {ParentAt(this, 0), ParentAt(this, 1)});
}

TPoint TGShortLine::GetAnchorPos(double /*x*/, double /*y*/)
{
    TPoint p;
    if (ObjList)
        ObjList->GetWinCoords((X1 + X2) / 2.0, (Y1 + Y2) / 2.0, p.x, p.y);
    return p;
}

bool TGShortLine::Includes(double xp, double yp) const
{
    double t = 0;
    const double eps = Settings().DistEps;
    // The point must lie on the infinite line first, then between the ends. The tolerance applies
    // to the parameter, not to a distance, so it grows with the segment: a tolerance of 0.001
    // allows 0.01 units beyond the ends of a segment 10 units long.
    return TGStraightLine::Includes(xp, yp) && ParamOnSegment(X1, Y1, X2, Y2, xp, yp, t) && t >= -eps &&
           t <= 1.0 + eps;
}

TGPoint* TGShortLine::GetParentPointOnSelf(int nr) const
{
    // nr counts from 1, so 1 means Parent[0]. A number out of range or a parent that is no point
    // gives null, which also guards the cast below.
    if (nr < 1 || nr > 2 || nr > Parent.Count() || !IsPointObj(Parent[nr - 1]))
        return nullptr;
    return static_cast<TGPoint*>(Parent[nr - 1]);
}

bool TGShortLine::GetLinePtWithMinMouseDist(double xm, double ym, double /*quant*/, double& px, double& py)
{
    double fx = 0, fy = 0;
    if (!FootOfPerpendicular(X1, Y1, X2, Y2, xm, ym, fx, fy))
        return false;
    double t = 0;
    // A foot beyond the segment is moved to the nearer end. With ends (0,0) and (10,0) and the
    // mouse at (12,3), the foot is (12,0) with t = 1.2, so the result is (10,0).
    if (!Includes(fx, fy) && ParamOnSegment(X1, Y1, X2, Y2, fx, fy, t)) {
        fx = t >= 0.5 ? X2 : X1;
        fy = t >= 0.5 ? Y2 : Y1;
    }
    px = fx;
    py = fy;
    return true;
}

bool TGShortLine::GetLinePtWithDistFrom(const TGeoObj* EP, double r, double& px, double& py)
{
    return GetIncludedLinePtWithDistFrom(EP, r, px, py);
}

// ================================================================== TGFixLine

TGFixLine::~TGFixLine()
{
    // The friendship of the ends exists because of the stick, so it is dissolved while the parents
    // can still be reached. An already emptied parent list yields null and nothing happens.
    TGeoObj* P = ParentAt(this, 0);
    TGeoObj* Q = ParentAt(this, 1);
    if (IsPointObj(P) && IsPointObj(Q))
        static_cast<TGPoint*>(P)->EndFriendshipWith(static_cast<TGPoint*>(Q));
}

void TGFixLine::Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iP2, double iLength, bool iis_visible)
{
    TGShortLine::Init(iObjList, iP1, iP2, iis_visible);
    MyLength = iLength;
    if (iP1 && iP2)
        UpdateParams();   // the first computation ran before the length was known
}

void TGFixLine::UnlinkEnds()
{
    TGeoObj* P = ParentAt(this, 0);
    TGeoObj* Q = ParentAt(this, 1);
    if (!IsPointObj(P) || !IsPointObj(Q))
        return;
    // Either end may be the dependent one, so both directions are cut. The qualified calls go to
    // the base version on purpose and bypass the override in TGPoint.
    P->TGeoObj::Stops2BeChildOf(Q);
    Q->TGeoObj::Stops2BeChildOf(P);
    static_cast<TGPoint*>(P)->EndFriendshipWith(static_cast<TGPoint*>(Q));
}

void TGFixLine::AdjustFriendlyLinks()
{
    TGeoObj* P = ParentAt(this, 0);
    TGeoObj* Q = ParentAt(this, 1);
    if (!IsPointObj(P) || !IsPointObj(Q))
        return;
    auto* A = static_cast<TGPoint*>(P);
    auto* B = static_cast<TGPoint*>(Q);
    // Old links go first, in both directions. If the dependent end has changed since the last
    // call, keeping the old link would make each point the parent of the other.
    A->TGeoObj::Stops2BeChildOf(B);
    B->TGeoObj::Stops2BeChildOf(A);
    // Two plain points are equal partners and become friends, so either can follow the other. With
    // one constructed point, the plain one becomes its child, since only the plain one can give
    // way. Two constructed points get no link at all, and the stick merely reports whether its
    // length happens to fit.
    if (IsPlainPoint(A) && IsPlainPoint(B)) {
        A->StartFriendshipWith(B);
        return;
    }
    A->EndFriendshipWith(B);
    if (IsPlainPoint(B))
        B->BecomesChildOf(A);
    else if (IsPlainPoint(A))
        A->BecomesChildOf(B);
}

bool TGFixLine::HasSameDataAs(const TGeoObj* GO) const
{
    // The base comparison has already established the same class, which the cast needs. Lengths
    // are compared exactly, so sticks of 5 and 5.0001 on the same points count as different.
    return TGShortLine::HasSameDataAs(GO) && static_cast<const TGFixLine*>(GO)->MyLength == MyLength;
}

void TGFixLine::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGShortLine::GetSpecialDataFrom(BluePrint, MakNum);
    if (BluePrint && BluePrint->IsA<TGFixLine>())
        MyLength = static_cast<const TGFixLine*>(BluePrint)->MyLength;
}

void TGFixLine::VirtualizeCoords()
{
    TGShortLine::VirtualizeCoords();
    // With valid ends the length is measured anew from the converted coordinates. Otherwise the
    // stored length is rescaled by itself: 4 units at a legacy scale of 40 become 8 when e1x is
    // 20. A zero e1x leaves it unchanged to avoid the division.
    if (DataValid())
        MyLength = std::hypot(X2 - X1, Y2 - Y1);
    else if (ObjList && ObjList->e1x() != 0.0)
        MyLength = MyLength * Settings().LegacyScreenScale / ObjList->e1x();
}

void TGFixLine::Invalidate()
{
    if (Parent.Count() == 2)
        UnlinkEnds();
    TGShortLine::Invalidate();
}

void TGFixLine::Revalidate()
{
    // The links must be back before the drag list is filled below, since they tie the two ends
    // together.
    AdjustFriendlyLinks();
    TGeoObj* P = ParentAt(this, 0);
    TGeoObj* Q = ParentAt(this, 1);
    if (ObjList && P && Q) {
        // E is the end that stays put. A constructed P is taken first, then a constructed Q; of
        // two plain points it is Q when P has no parents and is free to move, and P otherwise.
        TGeoObj* E = IsPlainPoint(P) && (!IsPlainPoint(Q) || P->Parent.IsEmpty()) ? Q : P;
        ObjList->FillDragList(E);
        int wx = 0, wy = 0;
        ObjList->GetWinCoords(E->X, E->Y, wx, wy);
        // The target is the pixel where E already is, so this drag serves only to recompute what
        // depends on E and bring the other end to the right distance.
        ObjList->DragObjects(wx, wy, false);
        ObjList->ResetDragList(true);
    }
    TGShortLine::Revalidate();
}

void TGFixLine::UpdateParams()
{
    // The ends enforce the length; the stick only reports whether it holds (to a twentieth of
    // a pixel at the present scale).
    WriteDataValid(false);
    TGeoObj* P = ParentAt(this, 0);
    TGeoObj* Q = ParentAt(this, 1);
    if (P == nullptr || Q == nullptr || !P->DataValid() || !Q->DataValid())
        return;
    // The coordinates are taken over even if the length check below fails, so the stick's data
    // follow its ends whenever both are valid.
    X1 = P->X;
    Y1 = P->Y;
    X2 = Q->X;
    Y2 = Q->Y;
    SetHesseFrom(X1, Y1, X2 - X1, Y2 - Y1);
    // The deviation is turned into pixels before it is judged. At 40 pixels per unit a length of 5
    // measured as 5.001 is off by 0.04 and passes; 5.002 is off by 0.08 and makes the stick
    // invalid.
    const double err = std::abs(std::hypot(X2 - X1, Y2 - Y1) - MyLength) * Settings().PixPerCmX;
    WriteDataValid(err < 0.05);
    UpdateScreenCoords();
}

void TGFixLine::SaveState()
{
    TGShortLine::SaveState();
    Old_Data.push(MyLength);
}

void TGFixLine::RestoreState()
{
    // The length was pushed last and must come off before the base class pops its own values.
    Old_Data.pop(MyLength);
    TGShortLine::RestoreState();
}

void TGFixLine::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    TGShortLine::LoadContextMenuEntriesInto(Menu);
    AddObjMenuItem(Menu, this, 0, 0);
    AddObjMenuItem(Menu, this, RS_MenuSegmentLength, CMD_EDIT_SEGMENT_LENGTH);
}

QString TGFixLine::GetInfo() const
{
    QString s = ResStr(RS_InfoStick);
    // The length takes the first placeholder, so it has to be filled in before any name is
    // inserted.
    s.replace(s.indexOf(QStringLiteral("%s")), 2, FloatToStrTrim(MyLength, 3));
    InsertNameOf(this, s);
    for (int i = 0; i < 2; ++i)
        if (TGeoObj* p = ParentAt(this, i))
            InsertNameOf(p, s);
    return s;
}

// =================================================================== TGVector

TGVector* TGVector::GetAncestorVector()
{
    // An arrow whose second parent is a vector is an instance of that vector, so the search goes
    // on there until it reaches one that is not derived. If w is attached to a point and copies v,
    // the answer for w is the ancestor of v.
    if (Parent.Count() == 2 && Parent[1]->IsA<TGVector>())
        return static_cast<TGVector*>(Parent[1])->GetAncestorVector();
    if (Parent.Count() == 2 && Parent[1]->IsKindOf("TGMappedPoint") && Parent[1]->Parent.Count() > 1) {
        const TGeoObj* MP = Parent[1];
        const TGeoObj* Map = MP->Parent[1];
        // A translation (map type 3) whose vector is parent 0 of the mapping.
        const TGTransformation* T = AsTransformation(const_cast<TGeoObj*>(Map));
        // The arrow equals the translation vector only if the mapped point is the image of the
        // arrow's own start. The image of another point would give a different direction and
        // length.
        if (MP->Parent[0] == Parent[0] && T != nullptr && T->fType == MapTranslation && Map->Parent.Count() > 0 &&
            Map->Parent[0]->IsA<TGVector>())
            return static_cast<TGVector*>(Map->Parent[0])->GetAncestorVector();
    }
    return this;
}

QString TGVector::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("v"));
}

bool TGVector::HasSameDataAs(const TGeoObj* GO) const
{
    if (GO == nullptr || !GO->IsA<TGVector>() || GO->Parent.Count() != Parent.Count())
        return false;
    // Parents are compared position by position, unlike for segments: the arrow from A to B is not
    // the one from B to A.
    for (int i = 0; i < Parent.Count(); ++i)
        if (Parent[i] != GO->Parent[i])
            return false;
    return true;
}

void TGVector::UpdateScreenCoords()
{
    TGShortLine::UpdateScreenCoords();
    if (!DataValid() || !DataCanShow())
        return;
    const double l = std::hypot(dx, dy);
    // A vector without length has no direction to divide by, so both barbs collapse onto the tip.
    if (l <= Eps) {
        sx21 = sx22 = sx2;
        sy21 = sy22 = sy2;
        return;
    }
    // The head is sized in screen units, independent of the vector's length. For an arrow pointing
    // right with its tip at (200,100) and 50 pixels per cm, ax is 20 and ay is 0, so the barbs end
    // at (180,106) and (180,94). The signs for y are reversed because pixel rows count downwards.
    const double ax = dx / l * 0.4 * Settings().PixPerCmX;
    const double ay = dy / l * 0.4 * Settings().PixPerCmY;
    const double bx = sx2 - ax, by = sy2 + ay;
    sx21 = Round(bx + 0.3 * ay);
    sy21 = Round(by + 0.3 * ax);
    sx22 = Round(bx - 0.3 * ay);
    sy22 = Round(by - 0.3 * ax);
}

void TGVector::PaintArrow(int penStyle)
{
    // The canvas is used unchecked here; DrawIt and EraseIt return early when there is none.
    TCanvas& c = *ObjList->TargetCanvas();
    const double u = Settings().PixPerCmX;
    DrawStyledSegment(c, penStyle, u, sx1, sy1, sx2, sy2);
    DrawStyledSegment(c, penStyle, u, sx2, sy2, sx21, sy21);
    DrawStyledSegment(c, penStyle, u, sx2, sy2, sx22, sy22);
}

void TGVector::DrawIt()
{
    if (!IsVisible() || ObjList->TargetCanvas() == nullptr)
        return;
    PrepareDrawing(true);
    PaintArrow(DrawnPenStyle());
}

void TGVector::EraseIt()
{
    if (!IsVisible() || ObjList->TargetCanvas() == nullptr)
        return;
    PrepareDrawing(false);
    PaintArrow(FMyPenStyle);
}

void TGVector::UpdateParams()
{
    TGeoObj* P = ParentAt(this, 0);
    // With a single parent the start also serves as the end, which gives the null vector.
    TGeoObj* Q = Parent.Count() >= 2 ? Parent[1] : P;
    const bool valid = P && Q && P->DataValid() && Q->DataValid();
    WriteDataValid(valid);
    if (!valid)
        return;
    X1 = P->X;
    Y1 = P->Y;
    // An instance copies the components and computes its end: (3,1) attached at (2,2) ends at
    // (5,3). Between two points it is the other way round, the end being given and the components
    // derived.
    if (Q->IsA<TGVector>()) {
        dx = static_cast<TGVector*>(Q)->dx;
        dy = static_cast<TGVector*>(Q)->dy;
        X2 = X1 + dx;
        Y2 = Y1 + dy;
    } else {
        X2 = Q->X;
        Y2 = Q->Y;
        dx = X2 - X1;
        dy = Y2 - Y1;
    }
    // A zero vector stays valid; its Hesse form is marked invalid so that nothing builds on a
    // stale direction.
    SetHesseFrom(X1, Y1, dx, dy);
    UpdateScreenCoords();
}

bool TGVector::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_VECTOR_OR_POINT || ClassGroupId == CG_VECTOR || TGShortLine::IsCompatibleWith(ClassGroupId);
}

void TGVector::BecomesChildOf(TGeoObj* GO)
{
    // Walks past instances to the vector they copy, so that this arrow hangs directly on the
    // source and not on a chain of copies. Unlike GetAncestorVector it does not look through
    // translated points.
    while (GO && GO->IsA<TGVector>() && GO->Parent.Count() > 1 && GO->Parent[1]->IsA<TGVector>())
        GO = GO->Parent[1];
    TGShortLine::BecomesChildOf(GO);
}

void TGVector::SaveState()
{
    TGShortLine::SaveState();
    // RestoreState pops these as 32-bit integers, so the pushed type has to match.
    for (int v : {sx21, sy21, sx22, sy22})
        Old_Data.push(static_cast<std::int32_t>(v));
    for (double v : {X21, Y21, X22, Y22, dx, dy})
        Old_Data.push(v);
}

void TGVector::RestoreState()
{
    // Mirrors SaveState from its end: the doubles backwards, then the four integers from the last
    // to the first, then the base class. A value added to one method needs its counterpart at the
    // mirrored place in the other.
    Old_Data.pop(dy);
    Old_Data.pop(dx);
    Old_Data.pop(Y22);
    Old_Data.pop(X22);
    Old_Data.pop(Y21);
    Old_Data.pop(X21);
    std::int32_t v[4] = {};
    for (int i = 3; i >= 0; --i)
        Old_Data.pop(v[i]);
    sx21 = v[0];
    sy21 = v[1];
    sx22 = v[2];
    sy22 = v[3];
    TGShortLine::RestoreState();
}

double TGVector::GetValue(int selector) const
{
    // For a vector these selectors mean its components, whereas the base class returns the
    // midpoint for them. Length still comes from the base.
    if (selector == gvX)
        return dx;
    if (selector == gvY)
        return dy;
    return TGShortLine::GetValue(selector);
}

QString TGVector::GetDataStr() const
{
    return QStringLiteral("(") + T2(X2 - X1) + QStringLiteral(" | ") + T2(Y2 - Y1) + QStringLiteral(")");
}

QString TGVector::GetInfo() const
{
    // The parents decide the wording: fewer than two is the null vector, a point in second place
    // is an arrow between points, and otherwise the text names the vector being copied.
    if (Parent.Count() < 2)
        return FillNames(RS_InfoNullVector, this, {});
    if (IsPointObj(Parent[1]))
        return FillNames(RS_InfoVector, this, {Parent[0], Parent[1]});
    return FillNames(RS_InfoVectorInstance, this, {Parent[1]});
}

// ================================================================= TGHalfLine

QString TGHalfLine::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("h"));
}

bool TGHalfLine::HasSameDataAs(const TGeoObj* GO) const
{
    // Order matters here, since ray AB starts at A and ray BA at B. Only the first two parents are
    // compared, and a subclass never counts as equal.
    return GO && GO->IsExactly<TGHalfLine>() && GO->Parent.Count() >= 2 && Parent.Count() >= 2 &&
           GO->Parent[0] == Parent[0] && GO->Parent[1] == Parent[1];
}

void TGHalfLine::UpdateScreenCoords()
{
    SetRayScreenPair();
}

bool TGHalfLine::IsNearMouse()
{
    if (ObjList == nullptr)
        return false;
    const TPoint m = ObjList->LastMousePos();
    // A negative dot product puts the mouse behind the start, where the start itself is the
    // nearest point. For a ray from (0,0) through (10,0), the mouse at (-3,4) gives -30 and
    // distance 5, while (3,4) is measured to the line and gives 4.
    const double d = double(m.x - sx1) * (sx2 - sx1) + double(m.y - sy1) * (sy2 - sy1) < 0.0
                         ? std::hypot(double(m.x - sx1), double(m.y - sy1))
                         : DistPt2Line(sx1, sy1, sx2, sy2, m.x, m.y);
    return d < Settings().CatchDistance;
}

double TGHalfLine::Dist(double xm, double ym)
{
    double fx = 0, fy = 0, t = 0;
    if (!FootAndParam(xm, ym, fx, fy, t))
        LastDist = 1e300;
    else
        LastDist = t >= 0 ? std::hypot(xm - fx, ym - fy) : std::hypot(xm - X1, ym - Y1);
    return LastDist;
}

QString TGHalfLine::GetDataStr() const
{
    const QString eq = EquationText(false);
    // Only the start bounds a ray, and its direction picks the sign. From (1,2) through (4,3) the
    // text says x is at least 1; reversed, a ray from (4,3) through (1,2) says x is at most 4.
    if (std::abs(X2 - X1) > std::abs(Y2 - Y1))
        return WithRange(eq, QStringLiteral(";  x") + (X2 > X1 ? SymbolGE() : SymbolLE()) + T2(X1));
    return WithRange(eq, QStringLiteral(";  y") + (Y2 > Y1 ? SymbolGE() : SymbolLE()) + T2(Y1));
}

QString TGHalfLine::GetInfo() const
{
    return FillNames(RS_InfoRay, this, {ParentAt(this, 0), ParentAt(this, 1)});
}

TPoint TGHalfLine::GetAnchorPos(double x, double y)
{
    // The start is the fallback when the foot cannot be computed or lies behind the ray.
    double fx = X1, fy = Y1;
    double gx = 0, gy = 0;
    if (FootOfPerpendicular(X1, Y1, X2, Y2, x, y, gx, gy) && Includes(gx, gy)) {
        fx = gx;
        fy = gy;
    }
    TPoint p;
    if (ObjList)
        ObjList->GetWinCoords(fx, fy, p.x, p.y);
    return p;
}

bool TGHalfLine::GetCoordsFromParam(double param, double& px, double& py) const
{
    if ((ObjList && ObjList->IsLoading()) || !DataValid())
        return false;
    const TFloatPoint u = GetNormalizedDirection();
    // The direction has length 1, so param is a distance from the start: 5 along (0.6,0.8) from
    // (1,1) leads to (4,5). A negative value is not rejected and lands behind the start.
    px = X1 + param * u.x;
    py = Y1 + param * u.y;
    return true;
}

bool TGHalfLine::GetParamFromCoords(double px, double py, double& param) const
{
    const TFloatPoint u = GetNormalizedDirection();
    // The second point is put one unit from the start, so the parameter comes out as a distance
    // and matches GetCoordsFromParam.
    return ParamOnSegment(X1, Y1, X1 + u.x, Y1 + u.y, px, py, param);
}

void TGHalfLine::ResetOLCPList(TVector3List& PointList) const
{
    const TFloatPoint u = GetNormalizedDirection();
    double t1 = 0, t2 = 0, end = 3;
    // The samples should reach to where the ray leaves the circle around the window. If it misses
    // the circle or the circle lies behind the start, the default end of 3 stays.
    if (ObjList && LineCircleCrossingParams(X1, Y1, u.x, u.y, ObjList->xCenter(), ObjList->yCenter(),
                                            ObjList->LogWinRadius(), t1, t2) &&
        t2 > 0)
        end = t2;
    PointList.Reset2StandardList(0.0001, end, 40);
}

void TGShortLine::ResetOLCPList(TVector3List& PointList) const
{
    // A segment's parameters are fractions of its length, so the list stays just inside both ends.
    PointList.Reset2StandardList(0.0001, 0.9999, 25);
}

double TGHalfLine::GetRandomParam()
{
    // Negative parameters lie behind the start, so the absolute value folds them onto the ray.
    return std::abs(OpenIntervalToReal(RandomBetween(0.0, 1.0)));
}

bool TGHalfLine::Includes(double xp, double yp) const
{
    double t = 0;
    // Only the lower bound is tested, because a ray has no far end.
    return TGStraightLine::Includes(xp, yp) && ParamOnSegment(X1, Y1, X2, Y2, xp, yp, t) &&
           t >= -Settings().DistEps;
}

TGPoint* TGHalfLine::GetParentPointOnSelf(int nr) const
{
    if (nr < 1 || nr > 2 || nr > Parent.Count() || !IsPointObj(Parent[nr - 1]))
        return nullptr;
    return static_cast<TGPoint*>(Parent[nr - 1]);
}

bool TGHalfLine::GetLinePtWithMinMouseDist(double xm, double ym, double /*quant*/, double& px, double& py)
{
    double fx = 0, fy = 0;
    if (!FootOfPerpendicular(X1, Y1, X2, Y2, xm, ym, fx, fy))
        return false;
    double t = 0;
    // Only a foot behind the start is moved. For a ray from (0,0) through (10,0), the mouse at
    // (-4,3) has its foot at t = -0.4 and yields (0,0).
    if (!Includes(fx, fy) && ParamOnSegment(X1, Y1, X2, Y2, fx, fy, t) && t < 0) {
        fx = X1;
        fy = Y1;
    }
    px = fx;
    py = fy;
    return true;
}

bool TGHalfLine::GetLinePtWithDistFrom(const TGeoObj* EP, double r, double& px, double& py)
{
    return GetIncludedLinePtWithDistFrom(EP, r, px, py);
}

// ===================================================================== legacy records

void TGFixLine::Load(TLegacyReader& S, TGeoObjListe* iObjList)
{
    TGShortLine::Load(S, iObjList);
    // The length stands directly behind the segment's own record, so the base class must have read
    // its part first.
    MyLength = S.ReadDouble();
}

void TGFixLine::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    TGShortLine::Load32(R, iObjList);
    MyLength = R.ReadFloat();
}

void TGVector::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    TGShortLine::Load32(R, iObjList);
    // The order of this list is the order in the record. The pixel ends of the barbs are not read
    // here; UpdateScreenCoords derives them.
    for (double* v : {&X21, &Y21, &X22, &Y22, &dx, &dy})
        *v = R.ReadFloat();
}

void TGFixLine::InitBlueprintOf(const TGeoObj* GO, int iGeoNum)
{
    TGShortLine::InitBlueprintOf(GO, iGeoNum);
    // Without a stick to copy, a unit length: a stick of length 0 could never be made.
    MyLength = GO && GO->IsA<TGFixLine>() ? static_cast<const TGFixLine*>(GO)->MyLength : 1.0;
}

} // namespace planora
