/*
 * Implements infinite lines: lines through two parent points, free lines held as a point and a
 * direction, images of a line under a mapping, and a line fitted to the sample points of another
 * object. An UpdateParams typically reads the parents, sets (X1, Y1), (X2, Y2) and the Hesse form,
 * writes the validity and then calls UpdateScreenCoords, which derives the pixel pair. That order
 * matters, because UpdateScreenCoords returns at once for a line that is not valid. In free lines
 * and their descendants, dx and dy hold the direction beside the two points.
 */
#include "primitives/GLongLine.h"

#include "math/CurveFit.h"
#include "math/LineCircle.h"
#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "platform/LegacyStream.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "primitives/GPoint.h"
#include "primitives/GTermPoint.h"
#include "primitives/PrimitiveTexts.h"

#include <QPolygon>
#include <cmath>

namespace planora {

namespace {
// Builds an info sentence from a resource text. The line's own name goes in first and the others
// follow in list order, so the caller's order has to suit the text; null entries are skipped.
QString Describe(int id, const TGeoObj* self, std::initializer_list<const TGeoObj*> others)
{
    QString s = ResStr(id);
    self->InsertNameOf(self, s);
    for (const TGeoObj* o : others)
        if (o)
            self->InsertNameOf(o, s);
    return s;
}

TGeoObj* ParentAt(const TGeoObj* GO, int i)
{
    return i < GO->Parent.Count() ? GO->Parent[i] : nullptr;
}

// Compares parents by identity and position, so the same two parents in swapped order count as
// different. Two objects without parents count as equal.
bool SameParents(const TGeoObj* a, const TGeoObj* b)
{
    if (a->Parent.Count() != b->Parent.Count())
        return false;
    for (int i = 0; i < a->Parent.Count(); ++i)
        if (a->Parent[i] != b->Parent[i])
            return false;
    return true;
}
} // namespace

// Mirrors (x, y) in a straight line or, for an object of another kind, in the point at its X, Y.
// False when Sym is null or the line yields no foot, and the result is then not set.
bool ReflectIn(const TGeoObj* Sym, double x, double y, double& mx, double& my)
{
    if (Sym == nullptr)
        return false;
    if (Sym->IsA<TGStraightLine>()) {
        const auto* L = static_cast<const TGStraightLine*>(Sym);
        double fx = 0, fy = 0;
        if (!FootOfPerpendicular(L->X1, L->Y1, L->X2, L->Y2, x, y, fx, fy))
            return false;
        // The foot is the midpoint between a point and its image. On the x axis, (3, 2) has the
        // foot (3, 0) and so goes to (3, -2).
        mx = 2 * fx - x;
        my = 2 * fy - y;
        return true;
    }
    // Here Sym's position is the midpoint: with the centre (1, 1), the point (3, 2) goes to (-1,
    // 0).
    mx = 2 * Sym->X - x;
    my = 2 * Sym->Y - y;
    return true;
}

// ================================================================= TGLongLine

QString TGLongLine::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("g"));
}

void TGLongLine::UpdateScreenCoords()
{
    if (!DataValid() || ObjList == nullptr)
        return;
    TFloatPoint A, B;
    // This call also leaves the base point in (X, Y), which the window test below reads, so it has
    // to come first. It can make the line not valid too, hence the second look at DataValid.
    if (!GetFarPoints(A, B)) {
        SetDataCanShow(false);
        return;
    }
    SetDataCanShow(DataValid() && ObjList->LogWinKnows(X, Y) == 1);
    // A line that cannot show keeps its former pixel pair, so sx1 to sy2 are current only while
    // DataCanShow holds.
    if (DataCanShow()) {
        ObjList->GetWinCoords(A.x, A.y, sx1, sy1);
        ObjList->GetWinCoords(B.x, B.y, sx2, sy2);
    }
}

void TGLongLine::VirtualizeCoords()
{
    TGStraightLine::VirtualizeCoords();
    // With two parents the defining points are read again from them, and the Hesse form has to be
    // rebuilt because it would otherwise describe the former position.
    if (Parent.Count() > 1) {
        X1 = Parent[0]->X;
        Y1 = Parent[0]->Y;
        X2 = Parent[1]->X;
        Y2 = Parent[1]->Y;
        WriteDataValid(SetHesseFrom(X1, Y1, X2 - X1, Y2 - Y1));
    }
}

bool TGLongLine::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_CUTTING_LINE || ClassGroupId == CG_AREA_BOUNDARY ||
           TGStraightLine::IsCompatibleWith(ClassGroupId);
}

bool TGLongLine::IsNearMouse()
{
    if (ObjList == nullptr)
        return false;
    const TPoint m = ObjList->LastMousePos();
    // Measured in pixels on the screen pair, so the catch distance stays the same at any zoom.
    // Dist below measures in world units instead.
    return DistPt2Line(sx1, sy1, sx2, sy2, m.x, m.y) < Settings().CatchDistance;
}

double TGLongLine::Dist(double xm, double ym)
{
    LastDist = DistPt2Line(X1, Y1, X2, Y2, xm, ym);
    return LastDist;
}

QString TGLongLine::GetInfo() const
{
    return Describe(RS_InfoLine, this, {ParentAt(this, 0), ParentAt(this, 1)});
}

double TGLongLine::GetRandomParam()
{
    return OpenIntervalToReal(RandomBetween(-1.0, 1.0));
}

QRegion TGLongLine::GetFillHandle(bool Ori)
{
    if (ObjList == nullptr)
        return {};
    TFloatPointList poly;
    // Swapping the two points reverses the line's direction, and that is what selects the other
    // half plane. The polygon is cut to the world window first and only then turned into pixels.
    if (Ori)
        HalfPlaneInRect(poly, X1, Y1, X2, Y2, ObjList->xMin(), ObjList->yMin(), ObjList->xMax(), ObjList->yMax());
    else
        HalfPlaneInRect(poly, X2, Y2, X1, Y1, ObjList->xMin(), ObjList->yMin(), ObjList->xMax(), ObjList->yMax());
    if (poly.empty())
        return {};
    QPolygon q;
    for (const TFloatPoint& p : poly) {
        int wx = 0, wy = 0;
        ObjList->GetWinCoords(p.x, p.y, wx, wy);
        q << QPoint(wx, wy);
    }
    return QRegion(q, Qt::OddEvenFill);
}

TGPoint* TGLongLine::GetParentPointOnSelf(int nr) const
{
    // The type check is what permits the cast below: a parent that is not a point gives null, as
    // does a number other than 1 or 2.
    if (nr < 1 || nr > 2 || nr > Parent.Count() || !IsPointObj(Parent[nr - 1]))
        return nullptr;
    return static_cast<TGPoint*>(Parent[nr - 1]);
}

// ================================================================= TGBaseLine

void TGBaseLine::InitBare(TGeoObjListe* iObjList)
{
    // While m_settingUp is set, WriteDataValid passes requests straight to the base class. Without
    // it, a free line would not obey a request to become not valid during the base initialisation.
    m_settingUp = true;
    TGLongLine::Init(iObjList, nullptr, nullptr, false);
    m_settingUp = false;
}

// Sets the point and the direction together and keeps (X2, Y2) = (X1 + dx, Y1 + dy). The result of
// SetHesseFrom is not passed on; callers can read FHesseEq.tag, which is not 0 after a zero
// direction.
void TGBaseLine::SetPointDir(double x, double y, double idx, double idy)
{
    X1 = x;
    Y1 = y;
    dx = idx;
    dy = idy;
    X2 = X1 + dx;
    Y2 = Y1 + dy;
    SetHesseFrom(X1, Y1, dx, dy);
}

void TGBaseLine::InitWorld(TGeoObjListe* iObjList, double x1, double y1, double x2, double y2, bool iis_visible)
{
    InitBare(iObjList);
    SetPointDir(x1, y1, x2 - x1, y2 - y1);
    // The bit is set directly because WriteDataValid on a free line ignores a request for false.
    // Two coinciding points give a zero direction and so a line that is not valid.
    SetStatusBits(gsDataValid, FHesseEq.tag == 0);
    UpdateScreenCoords();
    if (iis_visible)
        WriteShowsAlways(true);
}

void TGBaseLine::Init(TGeoObjListe* iObjList, double ix1, double iy1, double ix2, double iy2, bool iis_visible)
{
    // The arguments are window coordinates when there is a list to convert them; without a list
    // they are taken as world coordinates unchanged.
    double x1 = ix1, y1 = iy1, x2 = ix2, y2 = iy2;
    if (iObjList) {
        iObjList->GetLogCoords(ix1, iy1, x1, y1);
        iObjList->GetLogCoords(ix2, iy2, x2, y2);
    }
    InitWorld(iObjList, x1, y1, x2, y2, iis_visible);
}

void TGBaseLine::InitFromHesseEq(TGeoObjListe* iObjList, double a, double b, double c, bool iis_visible)
{
    InitBare(iObjList);
    TVector3 g;
    g.Assign(a, b, c, 0);
    const double n = std::sqrt(a * a + b * b);
    TFloatPoint p, q;
    // Written as !(n > Eps) so that a NaN is caught as well, since every comparison with NaN is
    // false.
    if (!(n > Eps) || !std::isfinite(n) || !std::isfinite(c)) {
        // No normal: the line has no position and stays not valid.
        SetStatusBits(gsDataValid, false);
        FHesseEq.Assign(0, 0, 0, InvalidVectorTag);
        return;
    }
    // Scales the equation to a unit normal without changing the line: a = 3, b = 4 gives n = 5 and
    // the normal (0.6, 0.8).
    g.DivBy(n);
    if (!TwoPointsOfHesseLine(g, p, q)) {
        SetStatusBits(gsDataValid, false);
        return;
    }
    FHesseEq = g;
    X1 = p.x;
    Y1 = p.y;
    X2 = q.x;
    Y2 = q.y;
    dx = X2 - X1;
    dy = Y2 - Y1;
    SetStatusBits(gsDataValid, true);
    UpdateScreenCoords();
    if (iis_visible)
        WriteShowsAlways(true);
}

void TGBaseLine::InitPtDir(TGeoObjListe* iObjList, const TGeoObj* iPt, const TVector3& iDir)
{
    InitBare(iObjList);
    // The point's position is copied once and no parent link is made, so the line does not follow
    // the point later. A null point stands for the origin.
    SetPointDir(iPt ? iPt->X : 0.0, iPt ? iPt->Y : 0.0, iDir.X, iDir.Y);
    SetStatusBits(gsDataValid, FHesseEq.tag == 0);
    UpdateScreenCoords();
    DrawIt();
}

void TGBaseLine::WriteDataValid(bool Value)
{
    // A free line never becomes not valid: a request is answered by making it valid and
    // showable (a line read without a normal keeps its missing bit, see InitFromHesseEq).
    if (!IsExactly<TGBaseLine>() || m_settingUp) {
        TGLongLine::WriteDataValid(Value);
        return;
    }
    if (!DataValid() && FHesseEq.tag == 0)
        SetStatusBits(gsDataValid | gsDataCanShow, true);
}

bool TGBaseLine::HasSameDataAs(const TGeoObj* /*GO*/) const
{
    return false;
}

void TGBaseLine::VirtualizeCoords()
{
    if (ObjList == nullptr)
        return;
    // The stored coordinates are scaled to whole pixels and then converted back to world
    // coordinates through the list's current window mapping. The screen pair serves as the
    // intermediate step.
    const double f = Settings().LegacyScreenScale;
    sx1 = ClampedRound(X1 * f);
    sy1 = ClampedRound(Y1 * f);
    ObjList->GetLogCoords(sx1, sy1, X1, Y1);
    sx2 = ClampedRound(X2 * f);
    sy2 = ClampedRound(Y2 * f);
    ObjList->GetLogCoords(sx2, sy2, X2, Y2);
    // Pixel rows count downwards while world y grows upwards, so the direction changes the sign of
    // its y part. The Hesse form has to be computed after this.
    dy = -dy;
    SetHesseFrom(X1, Y1, dx, dy);
    SetStatusBits(gsDataValid, true);
}

void TGBaseLine::UpdateParams()
{
    // Dragging moves the line parallel to itself: its base point jumps to the mouse and the
    // direction is kept. Otherwise only the screen pair is renewed.
    if (ObjList && ObjList->DraggedObj() == this)
        SetPointDir(ObjList->LastLogMouseX(), ObjList->LastLogMouseY(), dx, dy);
    UpdateScreenCoords();
}

bool TGBaseLine::IsCompatibleWith(int ClassGroupId) const
{
    // Answered here without asking the base class, so mapped lines, whose position follows from
    // their parents, are not offered for dragging.
    if (ClassGroupId == CG_DRAGGABLE)
        return IsExactly<TGBaseLine>();
    return TGLongLine::IsCompatibleWith(ClassGroupId);
}

int TGBaseLine::GetMatchingCursor(TPoint mpt) const
{
    return IsExactly<TGBaseLine>() ? crPliers : TGLongLine::GetMatchingCursor(mpt);
}

QString TGBaseLine::GetInfo() const
{
    return Describe(RS_InfoBaseLine, this, {});
}

// Gives the zero point and the unit direction of the line's parameter. The foot of the
// perpendicular from the origin is used rather than (X1, Y1), so the parameter of a place does not
// change when the defining point slides along the same line.
bool TGBaseLine::OriginFoot(double& fx, double& fy, double& ux, double& uy) const
{
    const double l = std::hypot(X2 - X1, Y2 - Y1);
    if (!DataValid() || !(l > Settings().DistEps))
        return false;
    if (!FootOfPerpendicular(X1, Y1, X2, Y2, 0.0, 0.0, fx, fy))
        return false;
    ux = (X2 - X1) / l;
    uy = (Y2 - Y1) / l;
    return true;
}

bool TGBaseLine::GetCoordsFromParam(double param, double& px, double& py) const
{
    double fx = 0, fy = 0, ux = 0, uy = 0;
    if ((ObjList && ObjList->IsLoading()) || !OriginFoot(fx, fy, ux, uy))
        return false;
    // With a unit direction the parameter is a signed world distance from the foot. For the line y
    // = 5 running to the right, the foot is (0, 5) and the parameter 4 gives (4, 5).
    px = fx + param * ux;
    py = fy + param * uy;
    return true;
}

bool TGBaseLine::GetParamFromCoords(double px, double py, double& param) const
{
    double fx = 0, fy = 0, ux = 0, uy = 0;
    if (!OriginFoot(fx, fy, ux, uy))
        return false;
    // Divides by the larger part of the unit direction, which is at least about 0.707, so
    // horizontal and vertical lines work alike. Only one coordinate is used, so the point is
    // expected to lie on the line.
    param = std::abs(ux) > std::abs(uy) ? (px - fx) / ux : (py - fy) / uy;
    return true;
}

bool TGBaseLine::CollectFreeParents(TObjPtrList* list)
{
    if (list)
        list->Clear();
    return false;
}

TGPoint* TGBaseLine::GetParentPointOnSelf(int /*nr*/) const
{
    // The parents of the derived mapped kinds are a line and the data of the mapping. Even if one
    // of them is a point, such as a centre, it need not lie on this line.
    return nullptr;
}

// Last step of an update that has two image points. When they coincide the Hesse form fails and
// the line becomes not valid, and UpdateScreenCoords then does nothing.
void TGBaseLine::FinishFromPoints(double x1, double y1, double x2, double y2)
{
    X1 = x1;
    Y1 = y1;
    X2 = x2;
    Y2 = y2;
    dx = X2 - X1;
    dy = Y2 - Y1;
    TGLongLine::WriteDataValid(SetHesseFrom(X1, Y1, dx, dy));
    UpdateScreenCoords();
}

// =============================================================== TGMappedLine

void TGMappedLine::Init(TGeoObjListe* iObjList, TGeoObj* iOriLn, TGeoObj* iMapObj, bool iis_visible)
{
    InitBare(iObjList);
    // The order of the links is fixed: UpdateParams takes parent 0 as the line and parent 1 as the
    // mapping.
    BecomesChildOf(iOriLn);
    BecomesChildOf(iMapObj);
    SetStatusBits(gsShowsAlways, iis_visible);
    UpdateParams();
    DrawIt();
}

bool TGMappedLine::HasSameDataAs(const TGeoObj* GO) const
{
    return GO && GO->IsExactly<TGMappedLine>() && GO->Parent.Count() >= 2 && Parent.Count() >= 2 &&
           GO->Parent[0] == Parent[0] && GO->Parent[1] == Parent[1];
}

// Supplies a defining point of the image by asking the original line for its point N and inserting
// the mapped point into the list. The call can therefore add an object; it gives null when the
// original has no such point.
TGeoObj* TGMappedLine::ProvideParent(int N)
{
    if ((N != 0 && N != 1) || ObjList == nullptr || Parent.Count() < 2 || Parent[0] == nullptr)
        return nullptr;
    TGeoObj* P = Parent[0]->ProvideParent(N);
    if (!IsPointObj(P))
        return nullptr;
    return ObjList->InsertObject(NewGeoObj<TGMappedPoint>(ObjList, P, Parent[1], false));
}

void TGMappedLine::GetDataFromOldMappedObj(const TGeoObj* OMO)
{
    TGBaseLine::GetDataFromOldMappedObj(OMO);
    if (OMO && OMO->IsA<TGLine>()) {
        const auto* L = static_cast<const TGLine*>(OMO);
        X1 = L->X1;
        Y1 = L->Y1;
        X2 = L->X2;
        Y2 = L->Y2;
    }
}

void TGMappedLine::UpdateParams()
{
    TGeoObj* L = ParentAt(this, 0);
    TGeoObj* M = ParentAt(this, 1);
    const TGTransformation* T = AsTransformation(M);
    const auto* map = dynamic_cast<const TLineMapping*>(M);
    // The mapping may be a transformation object or anything that implements TLineMapping. M is
    // tested for validity only after one of the two was found, which keeps a null M from being
    // used.
    if (L == nullptr || (T == nullptr && map == nullptr) || !L->DataValid() || !M->DataValid() || !L->IsA<TGLine>()) {
        TGLongLine::WriteDataValid(false);
        return;
    }
    TVector3 v, w;
    static_cast<TGLine*>(L)->GetDataVector(v);
    // The line is mapped as a whole through its data vector, not point by point. A tag other than
    // 0 means that there is no usable line, before or after the mapping.
    if (v.tag != 0 || !(T ? T->GetMappedLine(v, w) : map->GetMappedLine(v, w)) || w.tag != 0) {
        TGLongLine::WriteDataValid(false);
        return;
    }
    double fx = 0, fy = 0;
    TFloatPoint d;
    // The image's base point is its foot from the origin, so it does not depend on the original's
    // defining points: for the image x = 3 it is (3, 0). The fields are written only after this
    // last test, so a failure leaves the former position in place.
    if (!FootOnHesseLine(w, 0.0, 0.0, fx, fy) || !HesseLineDir(w, d)) {
        TGLongLine::WriteDataValid(false);
        return;
    }
    FHesseEq = w;
    X1 = fx;
    Y1 = fy;
    dx = d.x;
    dy = d.y;
    X2 = X1 + dx;
    Y2 = Y1 + dy;
    TGLongLine::WriteDataValid(true);
    UpdateScreenCoords();
}

QString TGMappedLine::GetInfo() const
{
    QString s = Describe(RS_InfoMappedLine, this, {ParentAt(this, 0)});
    // The mapping completes the sentence with its noun phrase.
    if (const TGTransformation* T = AsTransformation(ParentAt(this, 1)))
        s += T->GetLinkableInfo();
    return s;
}

// =============================================================== TGOLLongLine

void TGOLLongLine::Init(TGeoObjListe* iObjList, TGeoObj* iOL, bool iis_visible)
{
    TGLongLine::Init(iObjList, nullptr, nullptr, false);
    BecomesChildOf(iOL);
    // Colour and pen are copied once at creation. The link to the source must exist before
    // UpdateParams, which finds the samples through parent 0.
    if (iOL) {
        FMyColour = iOL->MyColour();
        FMyPenStyle = iOL->MyPenStyle();
        FMyLineWidth = iOL->MyLineWidth();
    }
    Set_CBDI();
    UpdateParams();
    if (iis_visible)
        WriteShowsAlways(true);
}

bool TGOLLongLine::HasSameDataAs(const TGeoObj* GO) const
{
    return GO && GO->IsExactly<TGOLLongLine>() && !GO->Parent.IsEmpty() && !Parent.IsEmpty() &&
           GO->Parent[0] == Parent[0];
}

void TGOLLongLine::Invalidate()
{
    if (TGeoObj* OL = ParentAt(this, 0)) {
        // Stops2BeChildOf drops the link, and the source is then put back into this line's own
        // Parent list only. The source no longer knows the line, but the line still knows what to
        // reconnect to.
        Stops2BeChildOf(OL);
        Parent.Add(OL);   // kept one-sided for the revalidation
    }
    TGLongLine::Invalidate();
}

void TGOLLongLine::Revalidate()
{
    if (TGeoObj* OL = ParentAt(this, 0)) {
        // The one-sided entry has to go first, or BecomesChildOf would add the same parent beside
        // it. The link is whole again before the base class revalidates.
        Parent.RemoveAll(OL);
        BecomesChildOf(OL);
    }
    TGLongLine::Revalidate();
}

void TGOLLongLine::UpdateParams()
{
    // Not valid until a fit succeeds, so the paths below that find no line need no further step.
    TGLongLine::WriteDataValid(false);
    TGeoObj* OL = ParentAt(this, 0);
    if (OL == nullptr || !OL->DataValid())
        return;
    const auto* src = dynamic_cast<const TSampleSource*>(OL);
    const TVector3List* samples = src ? src->SamplePoints() : nullptr;
    double r = 0;
    TVector3 F, u;
    if (samples && FitLine(*samples, r, F, u) && r > LineFitQuality) {
        // The former direction has to be read before X1 and Y1 are overwritten, since it decides
        // the orientation of the new one.
        const double ox = X2 - X1, oy = Y2 - Y1;
        X1 = F.X;
        Y1 = F.Y;
        // A fit fixes a direction only up to its sign, so the one nearer to the former direction
        // is taken. Former (1, 0) and fitted (-0.8, 0.6) give the product -0.8, so s = -1 and the
        // line runs along (0.8, -0.6). Otherwise points placed by parameter would jump to the
        // other side of the foot.
        const double s = u.X * ox + u.Y * oy >= 0 ? 1.0 : -1.0;
        X2 = X1 + s * u.X;
        Y2 = Y1 + s * u.Y;
        TGLongLine::WriteDataValid(SetHesseFrom(X1, Y1, X2 - X1, Y2 - Y1));
        UpdateScreenCoords();
    }
    // Line and source take turns: a successful fit hides the source, and a failed one shows it
    // again. When the source itself is not valid, the early return leaves its visibility alone.
    OL->WriteShowsAlways(!DataValid());
}

void TGOLLongLine::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    TGLongLine::LoadContextMenuEntriesInto(Menu);
    AddObjMenuItem(Menu, this, 0, 0);
    AddObjMenuItem(Menu, this, RS_MenuStandardCurve, CMD_STANDARD_CURVE);
}

QString TGOLLongLine::GetInfo() const
{
    return Describe(DataValid() ? RS_InfoLocusLine : RS_InfoLocusLineInvalid, this, {ParentAt(this, 0)});
}

// The same parameter as in TGBaseLine: the signed distance from the foot of the origin, growing
// from (X1, Y1) towards (X2, Y2).
bool TGOLLongLine::GetCoordsFromParam(double param, double& px, double& py) const
{
    const double l = std::hypot(X2 - X1, Y2 - Y1);
    double fx = 0, fy = 0;
    if ((ObjList && ObjList->IsLoading()) || !DataValid() || !(l > Settings().DistEps) ||
        !FootOfPerpendicular(X1, Y1, X2, Y2, 0, 0, fx, fy))
        return false;
    px = fx + param * (X2 - X1) / l;
    py = fy + param * (Y2 - Y1) / l;
    return true;
}

bool TGOLLongLine::GetParamFromCoords(double px, double py, double& param) const
{
    const double l = std::hypot(X2 - X1, Y2 - Y1);
    double fx = 0, fy = 0;
    if (!DataValid() || !(l > Settings().DistEps) || !FootOfPerpendicular(X1, Y1, X2, Y2, 0, 0, fx, fy))
        return false;
    const double ux = (X2 - X1) / l, uy = (Y2 - Y1) / l;
    param = std::abs(ux) > std::abs(uy) ? (px - fx) / ux : (py - fy) / uy;
    return true;
}

// =============================================================== legacy kinds

void TGMirrorLine::Init(TGeoObjListe* iObjList, TGeoObj* iL, TGeoObj* iSym, bool iis_visible)
{
    TGLongLine::Init(iObjList, iL, iSym, iis_visible);
    PatchName(GetDefaultName());
}

bool TGMirrorLine::HasSameDataAs(const TGeoObj* GO) const
{
    return GO && GO->IsExactly<TGMirrorLine>() && SameParents(this, GO);
}

void TGMirrorLine::UpdateParams()
{
    TGeoObj* L = ParentAt(this, 0);
    TGeoObj* S = ParentAt(this, 1);
    // All conditions for the cast below are gathered in the validity, so the early return also
    // covers a missing parent or one that is not a line.
    WriteDataValid(L && S && L->DataValid() && S->DataValid() && L->IsA<TGLine>());
    if (!DataValid())
        return;
    const auto* pre = static_cast<const TGLine*>(L);
    double a = 0, b = 0, c = 0, d = 0;
    if (!ReflectIn(S, pre->X1, pre->Y1, a, b) || !ReflectIn(S, pre->X2, pre->Y2, c, d)) {
        WriteDataValid(false);
        return;
    }
    X1 = a;
    Y1 = b;
    X2 = c;
    Y2 = d;
    WriteDataValid(SetHesseFrom(X1, Y1, X2 - X1, Y2 - Y1));
    UpdateScreenCoords();
}

QString TGMirrorLine::GetInfo() const
{
    QString s = ResStr(RS_InfoObsolete);
    // The class name takes the first placeholder, so it has to be put in before the object's own
    // name.
    s.replace(s.indexOf(QStringLiteral("%s")), 2, ClassName());
    InsertNameOf(this, s);
    return s;
}

void TGLegacyMappedLine::Init(TGeoObjListe* iObjList, std::initializer_list<TGeoObj*> parents, bool iis_visible)
{
    InitBare(iObjList);
    for (TGeoObj* p : parents)
        BecomesChildOf(p);
    UpdateParams();
    if (iis_visible)
        WriteShowsAlways(true);
}

// Compares the exact class, so a moved and a rotated line are different even when their parents
// agree.
bool TGLegacyMappedLine::HasSameDataAs(const TGeoObj* GO) const
{
    return GO && &GO->GetClassInfo() == &GetClassInfo() && SameParents(this, GO);
}

// The common update of the older mapped kinds: the subclass supplies MapPoint, which is applied to
// both defining points of parent 0. Either point failing makes the line not valid, with its former
// coordinates kept.
void TGLegacyMappedLine::UpdateParams()
{
    TGeoObj* L = ParentAt(this, 0);
    TGeoObj* S = ParentAt(this, 1);
    const bool ok = L && S && L->DataValid() && S->DataValid() && L->IsA<TGLine>();
    TGLongLine::WriteDataValid(ok);
    if (!ok)
        return;
    const auto* pre = static_cast<const TGLine*>(L);
    double a = 0, b = 0, c = 0, d = 0;
    if (!MapPoint(pre->X1, pre->Y1, a, b) || !MapPoint(pre->X2, pre->Y2, c, d)) {
        TGLongLine::WriteDataValid(false);
        return;
    }
    FinishFromPoints(a, b, c, d);
}

QString TGLegacyMappedLine::GetInfo() const
{
    QString s = ResStr(RS_InfoObsolete);
    s.replace(s.indexOf(QStringLiteral("%s")), 2, ClassName());
    InsertNameOf(this, s);
    return s;
}

bool TGMirrorLongLine::HasSameDataAs(const TGeoObj* GO) const
{
    // A TGMirrorLine with the same parents counts as equal, because both kinds reflect the line's
    // points through ReflectIn.
    return GO && (GO->IsExactly<TGMirrorLongLine>() || GO->IsExactly<TGMirrorLine>()) && SameParents(this, GO);
}

bool TGMirrorLongLine::MapPoint(double x, double y, double& mx, double& my)
{
    return ReflectIn(ParentAt(this, 1), x, y, mx, my);
}

bool TGMovedLongLine::MapPoint(double x, double y, double& mx, double& my)
{
    const TGeoObj* V = ParentAt(this, 1);
    if (V == nullptr)
        return false;
    // Adds the two components of parent 1: the shift (2, -1) moves (1, 1) to (3, 0).
    mx = x + V->GetValue(gvX);
    my = y + V->GetValue(gvY);
    return true;
}

bool TGRotatedLongLine::MapPoint(double x, double y, double& mx, double& my)
{
    const TGeoObj* C = ParentAt(this, 1);
    const TGeoObj* A = ParentAt(this, 2);
    if (C == nullptr || A == nullptr)
        return false;
    // The angle is kept in a member so that SaveState and RestoreState can carry it. The point is
    // then turned as a vector from the centre and moved back.
    RotAngle = A->GetValue(gvValue);
    double rx = 0, ry = 0;
    RotateVector(x - C->X, y - C->Y, RotAngle, rx, ry);
    mx = C->X + rx;
    my = C->Y + ry;
    return std::isfinite(mx) && std::isfinite(my);
}

void TGRotatedLongLine::SaveState()
{
    TGLegacyMappedLine::SaveState();
    Old_Data.push(RotAngle);
}

void TGRotatedLongLine::RestoreState()
{
    // Values come back in the reverse order of saving: the angle was pushed last, so it is popped
    // before the base class takes its own. A new field needs the same mirrored pair.
    Old_Data.pop(RotAngle);
    TGLegacyMappedLine::RestoreState();
}

bool TGStretchedLongLine::MapPoint(double x, double y, double& mx, double& my)
{
    const TGeoObj* C = ParentAt(this, 1);
    const TGeoObj* F = ParentAt(this, 2);
    if (C == nullptr || F == nullptr)
        return false;
    SFactor = F->GetValue(gvValue);
    // Stretches the distance from the centre: with the centre (1, 1) and the factor 2, (3, 2) goes
    // to (5, 3). The factor 0 sends both defining points to the centre, and FinishFromPoints then
    // makes the line not valid.
    mx = C->X + SFactor * (x - C->X);
    my = C->Y + SFactor * (y - C->Y);
    return std::isfinite(mx) && std::isfinite(my);
}

void TGStretchedLongLine::SaveState()
{
    TGLegacyMappedLine::SaveState();
    Old_Data.push(SFactor);
}

void TGStretchedLongLine::RestoreState()
{
    // Popped first because it was pushed last, after the base class's values.
    Old_Data.pop(SFactor);
    TGLegacyMappedLine::RestoreState();
}

// ===================================================================== legacy records

void TGBaseLine::Load(TLegacyReader& S, TGeoObjListe* iObjList)
{
    // The record is read in sequence, with the common line part before dx and dy; another order
    // would misread what follows.
    TGLongLine::Load(S, iObjList);
    dx = S.ReadDouble();
    dy = S.ReadDouble();
    if (!SetHesseFrom(X1, Y1, dx, dy))
        SetStatusBits(gsDataValid, false);
}

void TGBaseLine::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    TGLongLine::Load32(R, iObjList);
    dx = R.ReadFloat();
    dy = R.ReadFloat();
    // Without a direction there is no line: it stays not valid, with no stale Hesse form.
    if (!SetHesseFrom(X1, Y1, dx, dy))
        SetStatusBits(gsDataValid, false);
}

// Goes directly to TGLine's version and so passes over the override in TGStraightLine.
void TGBaseLine::RegisterAsMacroStartObject() { TGLine::RegisterAsMacroStartObject(); }

} // namespace planora
