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

namespace {
// The drawn curve keeps this close to the true conic (pixels); refinement ends within these bounds.
constexpr double PieceTolerance = 0.2;
constexpr int MaxPieceRounds = 12;
constexpr std::size_t MaxPieceSamples = 4096;
} // namespace

double TGConic::ScreenDistance(const QPointF& q) const
{
    // First-order distance |F| / |grad F| with the gradient taken per screen pixel.
    double x = 0, y = 0;
    ObjList->GetLogCoords(q.x(), q.y(), x, y);
    const TCoeff6& k = FCoeff;
    const double F = k[0] * x * x + 2 * k[1] * x * y + k[2] * y * y + 2 * k[3] * x + 2 * k[4] * y + k[5];
    const double gx = 2 * (k[0] * x + k[1] * y + k[3]) / ObjList->e1x();
    const double gy = 2 * (k[1] * x + k[2] * y + k[4]) / ObjList->e2y();
    const double g = std::hypot(gx, gy);
    return g > 0 ? std::abs(F) / g : std::abs(F) > 0 ? HUGE_VAL : 0.0;
}

bool TGConic::PieceSampleAt(double z, QPointF& at) const
{
    double x = 0, y = 0;
    if (!GetCoordsFromParam(z - std::floor(z), x, y) || !std::isfinite(x) || !std::isfinite(y))
        return false;
    double sx = 0, sy = 0;
    ObjList->GetFWinCoords(x, y, sx, sy);
    at = QPointF(sx, sy);
    return std::isfinite(sx) && std::isfinite(sy);
}

TGConic::TPieceSample TGConic::PieceSampleOf(int i, double zOffset) const
{
    const TVector3& v = *points.GetItem(i);
    double sx = 0, sy = 0;
    ObjList->GetFWinCoords(v.X, v.Y, sx, sy);
    return TPieceSample{v.Z + zOffset, QPointF(sx, sy)};
}

void TGConic::AddPiece(std::vector<TPieceSample> run, bool closed)
{
    // The samples alone leave the Bezier curve through them off the conic where it bends fast
    // (a parabola's vertex, the ends of a narrow ellipse): each section that strays from the true
    // curve within the window gets a sample at its middle parameter, until none does. After the
    // first round only the sections next to a new sample can have changed.
    if (closed && !run.empty())
        run.push_back(TPieceSample{run.front().z + 1.0, run.front().at});
    if (run.size() < 2)
        return;
    const TRect& R = ObjList->WindowRect();
    const QRectF window(R.Left - 2.0, R.Top - 2.0, R.Width() + 4.0, R.Height() + 4.0);
    std::vector<QPointF> screen;
    std::vector<QPointF> bezier;
    std::vector<bool> fresh(run.size(), true);   // samples whose sections are to be checked
    for (int round = 0;; ++round) {
        screen.clear();
        for (const TPieceSample& sample : run)
            screen.push_back(sample.at);
        bezier = BezierPointsThrough(screen, closed);
        if (round == MaxPieceRounds || run.size() >= MaxPieceSamples)
            break;
        std::vector<TPieceSample> refined;
        std::vector<bool> refinedFresh;
        refined.reserve(run.size() * 2);
        const std::size_t n = run.size();
        for (std::size_t k = 0; k + 1 < n; ++k) {
            refined.push_back(run[k]);
            refinedFresh.push_back(false);
            const bool near = fresh[k] || fresh[k + 1] || (k > 0 && fresh[k - 1]) || (k + 2 < n && fresh[k + 2]);
            if (!near || run[k + 1].z - run[k].z <= ParamEps)
                continue;
            const QPointF* c = &bezier[3 * k];
            QRectF box = QRectF(c[0], c[3]).normalized();
            for (int j = 1; j <= 2; ++j)
                box = box.united(QRectF(c[j], c[j]));
            if (!box.intersects(window))
                continue;   // a section outside the window shows nothing of its course
            const QPointF middle = 0.125 * (c[0] + c[3]) + 0.375 * (c[1] + c[2]);
            TPieceSample added{(run[k].z + run[k + 1].z) / 2, {}};
            if (ScreenDistance(middle) > PieceTolerance && PieceSampleAt(added.z, added.at)) {
                refined.push_back(added);
                refinedFresh.push_back(true);
            }
        }
        refined.push_back(run.back());
        refinedFresh.push_back(false);
        if (refined.size() == n)
            break;
        run = std::move(refined);
        fresh = std::move(refinedFresh);
    }
    std::vector<QPoint> whole;
    whole.reserve(bezier.size());
    for (const QPointF& q : bezier)
        whole.emplace_back(ClampedRound(q.x()), ClampedRound(q.y()));
    IntPointLists.push_back(std::move(whole));
    m_bezierPieces.push_back(std::move(bezier));
}

void TGConic::BuildEllipsePieces()
{
    const TRect& R = ObjList->WindowRect();
    std::vector<bool> in;
    for (const auto& v : points) {
        double fx = 0, fy = 0;
        ObjList->GetFWinCoords(v.X, v.Y, fx, fy);
        const TPoint p{ClampedRound(fx), ClampedRound(fy)};
        in.push_back(v.IsValid() && p.x >= R.Left && p.x < R.Right && p.y >= R.Top && p.y < R.Bottom);
    }
    const int n = static_cast<int>(in.size());
    const int inside = static_cast<int>(std::count(in.begin(), in.end(), true));
    if (inside == 0)
        return;
    if (inside == n) {
        std::vector<TPieceSample> all;
        for (int i = 0; i < n; ++i)
            all.push_back(PieceSampleOf(i, 0.0));
        AddPiece(std::move(all), true);   // the ellipse closes on itself
        return;
    }
    // Runs may wrap past the last sample: their parameters go on beyond 1 so that they rise.
    auto cyclic = [&](int j) { return PieceSampleOf(j % n, double(j / n)); };
    const int start = static_cast<int>(std::find(in.begin(), in.end(), false) - in.begin());
    std::vector<TPieceSample> run;
    for (int k = 1; k <= n; ++k) {
        const int j = start + k;
        if (in[j % n]) {
            if (run.empty())
                run.push_back(cyclic(j - 1));
            run.push_back(cyclic(j));
        } else if (!run.empty()) {
            run.push_back(cyclic(j));
            AddPiece(std::move(run), false);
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
    int i = 0;
    while (i < n) {
        if (!visible(i)) {
            ++i;
            continue;
        }
        std::vector<TPieceSample> run;
        if (usable(i - 1))
            run.push_back(PieceSampleOf(i - 1, 0.0));
        while (visible(i))
            run.push_back(PieceSampleOf(i++, 0.0));
        if (usable(i))
            run.push_back(PieceSampleOf(i, 0.0));
        if (run.size() > 2)
            AddPiece(std::move(run), false);
    }
}

void TGConic::UpdateScreenCoords()
{
    IntPointLists.clear();
    m_bezierPieces.clear();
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
    if (FConicType == ConicParallelLines || FConicType == ConicCrossingLines) {
        for (const auto& piece : IntPointLists)
            if (piece.size() >= 2)
                DrawLongLine(*canvas, piece[0].x(), piece[0].y(), piece[1].x(), piece[1].y());
        return;
    }
    for (const auto& piece : m_bezierPieces)
        canvas->PolyBezierF(piece);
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
