// The samples of a conic, its screen pieces, drawing, fill region and name label.
#include "constructions/GConic.h"

#include "math/LineCircle.h"
#include "math/Polynomial.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "platform/DebugLog.h"
#include "support/DrawPrimitives.h"

#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace planora {

namespace {
constexpr int TagInside = 1;
constexpr int TagNear = 0;
constexpr int TagBeyond = -1;
// Bounds of the local refinements, far beyond what a drawable conic needs.
constexpr int MaxRefineDepth = 24;
constexpr int MaxBisections = 60;

// Standard list (n, s, e) inserted into a list that may hold samples already.
void AddStandard(TVector3List& list, int n, double s, double e)
{
    list.Add2StandardList(s, e, n);
}
} // namespace

// ===================================================================== samples

void TGConic::EvaluateSample(TVector3& v) const
{
    double x = 0, y = 0;
    if (!GetCoordsFromParam(v.Z, x, y) || !std::isfinite(x) || !std::isfinite(y)) {
        v.tag = InvalidVectorTag;
        return;
    }
    v.X = x;
    v.Y = y;
    v.tag = ObjList ? ObjList->LogWinKnows(x, y) : TagInside;
}

void TGConic::EvaluateSamples()
{
    for (TVector3& v : points)
        EvaluateSample(v);
}

void TGConic::BuildSampleList()
{
    points.Clear();
    switch (FConicType) {
    case ConicEllipse:
        points.Reset2StandardList(0.0, 1.0 - ParamEps, std::max(50, ClampedRound(a + b)));
        EvaluateSamples();
        RefineSuspicious();
        break;
    case ConicHyperbola:
        points.Reset2StandardList(ParamEps, 1.0 - ParamEps, 61);
        EvaluateSamples();
        RefineSuspicious();
        AddBranchBreak(0.25);
        AddBranchBreak(0.75);
        break;
    case ConicParabola: SampleParabola(); break;
    case ConicParallelLines:
    case ConicCrossingLines:
        AddWindowCrossings(g1);
        AddWindowCrossings(g2);
        break;
    case ConicDoubleLine: AddWindowCrossings(g1); break;
    case ConicPoint: points.Add(x_m, y_m, 0.5, 0); break;
    default: break;
    }
    UpdateAnchor(X, Y);
}

void TGConic::SampleParabola()
{
    std::vector<double> t;
    if (ObjList) {
        // Named copies rather than a structured binding: the lambda below captures them.
        const double ka = FCoeff[0], kb = FCoeff[1], kc = FCoeff[2], kd = FCoeff[3], ke = FCoeff[4], kf = FCoeff[5];
        const double xl = ObjList->xMin(), xr = ObjList->xMax(), yb = ObjList->yMin(), yt = ObjList->yMax();
        auto crossings = [&](bool horizontal, double v, double lo, double hi) {
            // The edge y = v (or x = v) put into the equation: a quadratic in the other coordinate.
            double r[2] = {0, 0};
            const int n = horizontal
                              ? SolveQuadratic(ka, 2 * kb * v + 2 * kd, kc * v * v + 2 * ke * v + kf, r[0], r[1])
                              : SolveQuadratic(kc, 2 * kb * v + 2 * ke, ka * v * v + 2 * kd * v + kf, r[0], r[1]);
            for (int i = 0; i < n && t.size() < 4; ++i) {
                if (!(r[i] >= lo && r[i] <= hi))
                    continue;
                double p = 0;
                if (GetParamFromCoords(horizontal ? r[i] : v, horizontal ? v : r[i], p))
                    t.push_back(p);
            }
        };
        crossings(true, yt, xl, xr);
        crossings(true, yb, xl, xr);
        crossings(false, xr, yb, yt);
        crossings(false, xl, yb, yt);
        std::sort(t.begin(), t.end());
    }
    switch (t.size()) {
    case 2: AddStandard(points, 40, t[0], t[1]); break;
    case 3:
        AddStandard(points, 40, t[0], t[2]);
        if (t[0] < 0.5 && 0.5 < t[1])
            points.InsertZSorted(0, 0, 0.5, 0);
        break;
    case 4:
        AddStandard(points, 20, t[0], t[1]);
        AddStandard(points, 20, t[2], t[3]);
        points.InsertZSorted(0, 0, t[1] - ParamEps, 0);
        points.InsertZSorted(0, 0, t[2] + ParamEps, 0);
        break;
    default: AddStandard(points, 50, ParamEps, 1.0 - ParamEps); break;
    }
    if (!t.empty())
        points.AddExtraEndPoints();
    EvaluateSamples();
    if (t.size() == 4)
        points.InsertZSorted(0, 0, (t[1] + t[2]) / 2, InvalidVectorTag);
    RefineSuspicious();
}

void TGConic::AddWindowCrossings(const TVector3& g)
{
    if (ObjList == nullptr || !g.IsValid())
        return;
    const double xl = ObjList->xMin(), xr = ObjList->xMax(), yb = ObjList->yMin(), yt = ObjList->yMax();
    int found = 0;
    auto tryEdge = [&](bool vertical, double v, double lo, double hi) {
        if (found >= 2)
            return;
        const double along = vertical ? g.Y : g.X;
        if (!(std::abs(along) > Eps))
            return;
        const double w = -(g.Z + (vertical ? g.X : g.Y) * v) / along;
        if (!(w >= lo && w <= hi))
            return;
        points.Add(vertical ? v : w, vertical ? w : v, 0.0, TagInside);
        ++found;
    };
    tryEdge(true, xl, yb, yt);
    tryEdge(true, xr, yb, yt);
    tryEdge(false, yb, xl, xr);
    tryEdge(false, yt, xl, xr);
    // A line that only touches the window gives no chord; its one sample would pair with the
    // other line's.
    if (found == 1)
        points.DeleteItem(points.Count() - 1);
}

void TGConic::RefineSuspicious()
{
    int beyond = 0, inside = 0;
    for (const auto& v : points) {
        beyond += v.tag == TagBeyond;
        inside += v.tag == TagInside;
    }
    if (beyond <= points.Count() / 3)
        return;
    DebugLog("Verdächtige Kegelschnitt-Kurve!");
    if (inside == 0)
        return;
    for (int i = 1; i < points.Count() - 1; ++i) {
        if (points.GetItem(i)->tag != TagInside)
            continue;
        const double z = points.GetItem(i)->Z;
        RefineTriple(i, 0);
        // Continue behind the visited sample, wherever the insertions moved it.
        while (i < points.Count() - 1 && points.GetItem(i)->Z < z)
            ++i;
    }
}

void TGConic::RefineTriple(int i, int depth)
{
    if (depth > MaxRefineDepth || i < 1 || i >= points.Count() - 1 || ObjList == nullptr)
        return;
    const TVector3& P = *points.GetItem(i - 1);
    const TVector3& C = *points.GetItem(i);
    const TVector3& N = *points.GetItem(i + 1);
    if (!P.IsValid() || !C.IsValid() || !N.IsValid())
        return;
    const double gaps = std::hypot(C.X - P.X, C.Y - P.Y) + std::hypot(N.X - C.X, N.Y - C.Y);
    if (gaps <= 5 * ObjList->PixelDist() || N.Z - P.Z <= ParamEps || !DirectionChangesAt(P, C, N))
        return;
    const double zl = (P.Z + C.Z) / 2, zr = (C.Z + N.Z) / 2;
    const int r = points.InsertZSorted(0, 0, zr, 0);
    EvaluateSample(*points.GetItem(r));
    const int l = points.InsertZSorted(0, 0, zl, 0);
    EvaluateSample(*points.GetItem(l));
    // The list is now (previous, new left, this, new right, next).
    const bool anyInside = points.GetItem(l - 1)->tag == TagInside || points.GetItem(l)->tag == TagInside ||
                           points.GetItem(l + 1)->tag == TagInside;
    if (anyInside)
        RefineTriple(l, depth + 1);
}

void TGConic::AddBranchBreak(double param)
{
    const int br = points.InsertZSorted(0, 0, param, InvalidVectorTag);
    // The last inside sample before the break and the first one after it.
    int before = -1, after = -1;
    for (int i = br - 1; i >= 0 && before < 0; --i)
        if (points.GetItem(i)->tag == TagInside)
            before = i;
    if (before >= 0)
        BisectTowardsBreak(before, +1);
    const int br2 = points.GetPtIndexWithZequals(param);
    for (int i = br2 + 1; i < points.Count() && after < 0; ++i)
        if (points.GetItem(i)->tag == TagInside)
            after = i;
    if (br2 >= 0 && after >= 0)
        BisectTowardsBreak(after, -1);
}

void TGConic::BisectTowardsBreak(int from, int dir)
{
    // The gap between the inside sample and its neighbour on the break's side is halved until
    // that neighbour lies near the window, so the last piece ends close to it.
    for (int n = 0; n < MaxBisections; ++n) {
        const TVector3* S = points.GetItem(from);
        const TVector3* T = points.GetItem(from + dir);
        if (S == nullptr || T == nullptr || T->tag == TagNear || std::abs(T->Z - S->Z) <= ParamEps * 1e-3)
            return;
        const int k = points.InsertZSorted(0, 0, (S->Z + T->Z) / 2, 0);
        TVector3& M = *points.GetItem(k);
        EvaluateSample(M);
        if (dir > 0)
            from = M.tag == TagInside ? k : k - 1;
        else
            from = M.tag == TagInside ? k : k + 1;
        if (M.tag == TagNear || M.tag == InvalidVectorTag)
            return;
    }
}

// ===================================================================== name label

void TGConic::UpdateAnchor(double x, double y)
{
    switch (FConicType) {
    case ConicParabola:
    case ConicHyperbola:
    case ConicEllipse:
        if (const std::optional<TVector3> N = NearestCurvePoint(x, y)) {
            X = N->X;
            Y = N->Y;
        }
        break;
    case ConicParallelLines:
        X = (x_m + x_n) / 2;
        Y = (y_m + y_n) / 2;
        break;
    case ConicDoubleLine:
        if (!FootOnHesseLine(g1, 0, 0, X, Y)) {
            X = x_m;
            Y = y_m;
        }
        break;
    default:
        X = x_m;
        Y = y_m;
        break;
    }
}

void TGConic::SetNewNameParamsIn(TGeoObj* Label)
{
    if (Label == nullptr)
        return;
    UpdateAnchor(Label->X, Label->Y);
    Label->SetNameOffset(Label->X - X, Label->Y - Y);
}

void TGConic::UpdateNameCoordsIn(TGeoObj* Label)
{
    if (Label == nullptr)
        return;
    Label->WriteDataValid(DataValid());
    double r = 0, s = 0;
    if (!DataValid() || !Label->GetNameOffset(r, s))
        return;
    Label->X = X + r;
    Label->Y = Y + s;
}

// ===================================================================== screen pieces

void TGConic::AddPiece(const std::vector<TPoint>& screen)
{
    TVector3List pts;
    for (const TPoint& p : screen)
        pts.Add(p.x, p.y, 0, 0);
    std::vector<QPoint> bezier;
    pts.GetBezierPoints(bezier);
    if (!bezier.empty())
        IntPointLists.push_back(std::move(bezier));
}

void TGConic::BuildEllipsePieces()
{
    const TRect& R = ObjList->WindowRect();
    std::vector<TPoint> scr;
    std::vector<bool> in;
    for (const auto& v : points) {
        double fx = 0, fy = 0;
        ObjList->GetFWinCoords(v.X, v.Y, fx, fy);
        const TPoint p{ClampedRound(fx), ClampedRound(fy)};
        scr.push_back(p);
        in.push_back(v.IsValid() && p.x >= R.Left && p.x < R.Right && p.y >= R.Top && p.y < R.Bottom);
    }
    const int n = static_cast<int>(scr.size());
    const int inside = static_cast<int>(std::count(in.begin(), in.end(), true));
    if (inside == 0)
        return;
    if (inside == n) {
        scr.push_back(scr.front());   // the ellipse closes on itself
        AddPiece(scr);
        return;
    }
    const int start = static_cast<int>(std::find(in.begin(), in.end(), false) - in.begin());
    std::vector<TPoint> run;
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        if (in[i]) {
            if (run.empty())
                run.push_back(scr[(i + n - 1) % n]);
            run.push_back(scr[i]);
        } else if (!run.empty()) {
            run.push_back(scr[i]);
            AddPiece(run);
            run.clear();
        }
    }
}

void TGConic::BuildOpenPieces()
{
    const int n = points.Count();
    auto usable = [&](int i) { return i >= 0 && i < n && points.GetItem(i)->IsValid(); };
    auto visible = [&](int i) {
        return usable(i) && ObjList->LogWinContains(points.GetItem(i)->X, points.GetItem(i)->Y);
    };
    auto screen = [&](int i) {
        int sx = 0, sy = 0;
        ObjList->GetWinCoords(points.GetItem(i)->X, points.GetItem(i)->Y, sx, sy);
        return TPoint{sx, sy};
    };
    int i = 0;
    while (i < n) {
        if (!visible(i)) {
            ++i;
            continue;
        }
        std::vector<TPoint> run;
        if (usable(i - 1))
            run.push_back(screen(i - 1));
        while (visible(i))
            run.push_back(screen(i++));
        if (usable(i))
            run.push_back(screen(i));
        if (run.size() > 2)
            AddPiece(run);
    }
}

void TGConic::UpdateScreenCoords()
{
    IntPointLists.clear();
    SetDataCanShow(false);
    if (ObjList == nullptr || !DataValid())
        return;
    switch (FConicType) {
    case ConicParallelLines:
    case ConicCrossingLines: {
        // The crossings come line by line, two for each line that meets the window; each such
        // line is kept as its own pair, so the hit test never sees a segment between the lines.
        std::vector<QPoint> scr;
        for (const auto& v : points) {
            int sx = 0, sy = 0;
            ObjList->GetWinCoords(v.X, v.Y, sx, sy);
            scr.emplace_back(sx, sy);
        }
        for (size_t k = 0; k + 1 < scr.size(); k += 2)
            IntPointLists.push_back({scr[k], scr[k + 1]});
        break;
    }
    case ConicEllipse: BuildEllipsePieces(); break;
    default: BuildOpenPieces(); break;
    }
    SetDataCanShow(!IntPointLists.empty());
}

void TGConic::DrawPieces(bool own)
{
    if (!IsVisible() || ObjList == nullptr || !DataCanShow())
        return;
    TCanvas* canvas = ObjList->TargetCanvas();
    if (canvas == nullptr)
        return;
    PrepareDrawing(own);
    const bool lines = FConicType == ConicParallelLines || FConicType == ConicCrossingLines;
    for (const auto& piece : IntPointLists) {
        if (lines) {
            if (piece.size() >= 2)
                DrawLongLine(*canvas, piece[0].x(), piece[0].y(), piece[1].x(), piece[1].y());
            continue;
        }
        std::vector<TPoint> pts;
        pts.reserve(piece.size());
        for (const QPoint& q : piece)
            pts.push_back({q.x(), q.y()});
        canvas->PolyBezier(pts);
    }
}

void TGConic::DrawIt()
{
    DrawPieces(true);
}

void TGConic::EraseIt()
{
    DrawPieces(false);
}

// ===================================================================== fill region

namespace {
// The corner of the window reached when walking along the border past the side with this code,
// counter-clockwise on the screen (right, top, left, bottom) or clockwise.
QPoint CornerAfter(const TRect& R, int side, bool ccw)
{
    switch (side) {
    case OutRight: return ccw ? QPoint(R.Right, R.Top) : QPoint(R.Right, R.Bottom);
    case OutTop: return ccw ? QPoint(R.Left, R.Top) : QPoint(R.Right, R.Top);
    case OutLeft: return ccw ? QPoint(R.Left, R.Bottom) : QPoint(R.Left, R.Top);
    default: return ccw ? QPoint(R.Right, R.Bottom) : QPoint(R.Left, R.Bottom);
    }
}
int NextSide(int side, bool ccw)
{
    if (ccw)
        return side == OutBottom ? OutRight : side << 1;
    return side == OutRight ? OutBottom : side >> 1;
}
// Twice the signed area of the pieces taken as one closed polygon (screen y points down, so a
// positive value runs clockwise on the screen).
double SignedArea2(const TPointArrays& pieces)
{
    double s = 0;
    const QPoint* prev = nullptr;
    const QPoint* first = nullptr;
    for (const auto& piece : pieces)
        for (const QPoint& q : piece) {
            if (prev)
                s += double(prev->x()) * q.y() - double(q.x()) * prev->y();
            else
                first = &q;
            prev = &q;
        }
    if (prev && first)
        s += double(prev->x()) * first->y() - double(first->x()) * prev->y();
    return s;
}
} // namespace

QRegion TGConic::GetFillHandle(bool /*Ori*/)
{
    if (!IsClosedLine() || ObjList == nullptr || IntPointLists.empty())
        return {};
    const TRect& R = ObjList->WindowRect();
    // The border is walked in the sense in which the curve runs round its inside.
    const bool ccw = SignedArea2(IntPointLists) < 0;
    QPolygon poly;
    const size_t n = IntPointLists.size();
    for (size_t k = 0; k < n; ++k) {
        const auto& piece = IntPointLists[k];
        for (const QPoint& q : piece)
            poly << q;
        // The plain walk along the border from the side where the curve leaves to the side where
        // the next piece enters, corner by corner.
        const auto& next = IntPointLists[(k + 1) % n];
        int side = RectOutcode(R, piece.back().x(), piece.back().y(), false);
        const int entry = RectOutcode(R, next.front().x(), next.front().y(), false);
        if (side == 0 || entry == 0)
            continue;
        for (int guard = 0; side != entry && guard < 4; ++guard) {
            poly << CornerAfter(R, side, ccw);
            side = NextSide(side, ccw);
        }
    }
    if (poly.size() <= 3)
        return {};
    return QRegion(poly, PolyFillMode == 1 ? Qt::OddEvenFill : Qt::WindingFill);
}

} // namespace planora
