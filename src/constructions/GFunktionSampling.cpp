// The function graph's samples: start samples over the visible range and a margin, refinement on
// screen-scaled steps, gap markers at jumps, constant stretches cut to their ends.
#include "constructions/GFunktion.h"

#include "math/TermWeights.h"

#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"

#include <algorithm>
#include <cmath>

namespace planora {

namespace {
// Refinement never takes a graph beyond this many samples, so that a term oscillating faster than
// the pixels cannot make one view change compute without end.
constexpr int MaxGraphSamples = 4 * MaxLocusSamples;
} // namespace

TVector3 TGFunktion::GraphSample(double x) const
{
    ++m_samplesTaken;
    double y = 0;
    // Past the budget a sample is refused before its evaluation, as the evaluation would be.
    if (!ObjList->Terms().ChargeWork(UnitsOf(TermCost::GraphSample), false) || !TGFunktion::GetFunctionValue(x, y))
        return TVector3(x, 0, x, InvalidVectorTag);
    return TVector3(x, y, x, ObjList->LogWinKnows(x, y));
}

inline TGFunktion::GraphStep TGFunktion::StepBetween(const TVector3& A, const TVector3& B) const
{
    GraphStep s;
    s.dx = B.X - A.X;
    s.dy = m_scale == 1.0 ? B.Y - A.Y : (B.Y - A.Y) / m_scale;
    s.len = Hypot(s.dx, s.dy);
    return s;
}

// The unit directions u, v differ by more than r times their sum when 1 - cos > r^2 (1 + cos):
// compared through the dot product and the lengths, this takes no division and no root. Steps so
// long that the product of their lengths nears overflow compare their unit directions.
inline bool TGFunktion::Bends(const GraphStep& s, const GraphStep& t)
{
    constexpr double r2 = CollinearityRatio * CollinearityRatio;
    const double ll = s.len * t.len;
    if (ll < 1e300)
        return (1.0 - r2) * ll > (1.0 + r2) * (s.dx * t.dx + s.dy * t.dy);
    const double ux = s.dx / s.len, uy = s.dy / s.len, vx = t.dx / t.len, vy = t.dy / t.len;
    return Hypot(vx - ux, vy - uy) > CollinearityRatio * Hypot(vx + ux, vy + uy);
}

void TGFunktion::UpdateParams()
{
    // The last evaluation may have failed (a parent not valid then, a sample outside the domain):
    // only a term without a tree keeps the graph from sampling again.
    if (ObjList == nullptr || ObjList->IsLoading() || !FTerm.IsCompiled())
        return;
    const TermWorkScope work(&ObjList->Terms(), this);
    WriteDataValid(true);
    m_samplesTaken = 0;
    const double xmin = ObjList->xMin(), xmax = ObjList->xMax();
    const double m = (xmax - xmin) / 10;
    const double s = ObjList->e2y() != 0 ? std::abs(ObjList->e1x() / ObjList->e2y()) : 1.0;
    m_scale = s > 0 && std::isfinite(s) ? s : 1.0;
    if (ReadIsSpline()) {
        StartSamples(xmin - m, xmax + m, FStepCount);
    } else {
        // Dots per world unit, but never more than a few per pixel of the window nor fewer than
        // the floor: a zoomed-out view would otherwise ask for millions.
        const double width = std::max(0, ObjList->WindowRect().Width());
        const double cap = std::max<double>(MinRandomDots, RandomDotsPerPixel * width);
        const double want = std::round(xmax - xmin) * RandomDotsPerUnit;
        StartSamples(xmin - m, xmax + m, static_cast<int>(std::clamp<double>(want, MinRandomDots, cap)));
    }
    for (TVector3& p : points)
        p = GraphSample(p.Z);
    const double len = ReadIsSpline() ? RefineGraph() : 0.0;
    WriteDataValid(points.ValidPointCount() > 3);
    if (ReadIsSpline()) {
        if (DataValid()) {
            FCurLen = len;
            CutConstantStretches();
        } else {
            RemoveGapMarkers();
        }
    }
    SetNameRefPtCoords();
    UpdateScreenCoords();
    if (!DataValid())
        IntPointLists.clear();
}

void TGFunktion::KeepScreenView()
{
    // Also when not valid: the budget may have cut it, and the screen shows it so.
    m_screenView = std::make_unique<ScreenView>();
    ScreenView& v = *m_screenView;
    // Moved, not copied: the output's update samples anew from an empty list in any case.
    v.points = std::move(points);
    v.lines = std::move(IntPointLists);
    points.Clear();
    IntPointLists.clear();
    v.x = X;
    v.y = Y;
    v.curLen = FCurLen;
    v.scale = m_scale;
    v.samplesTaken = m_samplesTaken;
    v.valid = DataValid();
    v.canShow = DataCanShow();
}

bool TGFunktion::TakeBackScreenView()
{
    if (!m_screenView)
        return false;
    ScreenView& v = *m_screenView;
    points = std::move(v.points);
    IntPointLists = std::move(v.lines);
    X = v.x;
    Y = v.y;
    FCurLen = v.curLen;
    m_scale = v.scale;
    m_samplesTaken = v.samplesTaken;
    WriteDataValid(v.valid);
    SetDataCanShow(v.canShow);
    m_screenView.reset();
    return true;
}

// The standard list's abscissas (both ends and count equidistant ones between them), appended in
// order rather than inserted one by one; the rare range where rounding would carry the last one
// onto the far end is left to the standard list itself.
void TGFunktion::StartSamples(double lo, double hi, int count)
{
    points.Clear();
    if (hi > lo && count > 0) {
        points.Reserve(count + 2);
        points.Add(0, 0, lo, 0);
        const double step = (hi - lo) / (count + 1);
        double t = lo;
        for (int i = 0; i < count; ++i) {
            t += step;
            points.Add(0, 0, t, 0);
        }
        if (t < hi) {
            points.Add(0, 0, hi, 0);
            return;
        }
    }
    points.Reset2StandardList(lo, hi, count);
}

// The triples from the first sample on, over the samples as they grow; the last triple is not
// refined. A triple's refinement only inserts between its first and third sample and recurses on
// the triple starting at the same sample, so the samples still ahead are kept in reverse order: the
// next ones sit at the back, where inserting moves at most one sample. Once a triple's first sample
// is done, its successor is final: the gap test of that step reuses the refinement's measure, and
// the next triple starts from the step its predecessor measured last.
double TGFunktion::RefineGraph()
{
    int count = points.Count();
    std::vector<TVector3> ahead = points.WipeOut();
    std::reverse(ahead.begin(), ahead.end());
    ahead.reserve(std::min(4 * std::size_t(count), std::size_t(MaxGraphSamples)));
    TVector3List done;
    done.Reserve(2 * count + count / 8 + 1);
    double len = 0;
    TVector3 prev;
    GraphStep toPrev, ab, next;
    bool known = false;
    for (int i = 0; i < count - 3 && count < MaxGraphSamples; ++i) {
        const TVector3 A = ahead.back();
        ahead.pop_back();
        if (!known)
            ab = StepBetween(A, ahead.back());
        if (i > 0)
            AppendAfter(prev, A, toPrev, done, len);
        else
            done.Add(A);
        known = RefineGraphFront(A, ahead, count, ab, next);
        prev = A;
        toPrev = ab;
        ab = next;
    }
    for (auto it = ahead.rbegin(); it != ahead.rend(); ++it) {
        if (done.IsEmpty())
            done.Add(*it);
        else
            AppendAfter(prev, *it, StepBetween(prev, *it), done, len);
        prev = *it;
    }
    points = std::move(done);
    return len;
}

bool TGFunktion::RefineGraphFront(const TVector3& A, std::vector<TVector3>& ahead, int& count, GraphStep& ab,
                                  GraphStep& next)
{
    if (count >= MaxGraphSamples)
        return false;
    const std::size_t n = ahead.size();
    const TVector3& B = ahead[n - 1];
    const TVector3& C = ahead[n - 2];
    next = StepBetween(B, C);
    if (ab.len + next.len <= 5.0 * ObjList->PixelDist() || std::abs(C.Z - A.Z) <= ParamEps)
        return true;
    if (!(ab.len > 1e-50 && next.len > 1e-50) || !Bends(ab, next))
        return true;
    const TVector3 M1 = GraphSample((A.Z + B.Z) / 2);
    const TVector3 M2 = GraphSample((B.Z + C.Z) / 2);
    const bool refineAgain = A.tag > 0 || M1.tag > 0 || B.tag > 0;
    // A, M1, B, M2, C from the back (B and C are not read after this).
    ahead.insert(ahead.end() - 1, M2);
    ahead.push_back(M1);
    count += 2;
    ab = StepBetween(A, M1);
    if (refineAgain)
        return RefineGraphFront(A, ahead, count, ab, next);
    return false;
}

void TGFunktion::AppendAfter(const TVector3& P, const TVector3& Q, const GraphStep& pq, TVector3List& out,
                             double& len) const
{
    if (P.IsValid() && Q.IsValid()) {
        if (pq.len > std::abs(Q.Z - P.Z) * LocusJumpRatio)
            out.Add(LocusGapCoord, LocusGapCoord, (P.Z + Q.Z) / 2, InvalidVectorTag);
        else
            len += m_scale == 1.0 ? pq.len : Hypot(Q.X - P.X, Q.Y - P.Y);
    }
    out.Add(Q);
}

// A graph with too few valid samples to be drawn has no gaps either.
void TGFunktion::RemoveGapMarkers()
{
    TVector3List out;
    out.Reserve(points.Count());
    for (const TVector3& p : points)
        if (p.IsValid() || p.X != LocusGapCoord || p.Y != LocusGapCoord)
            out.Add(p);
    points = std::move(out);
}

// A stretch of equal values keeps its first and last sample and the few samples between them that
// mark the window's edges or the stretch's ends; built in one pass like the gap markers.
void TGFunktion::CutConstantStretches()
{
    const double xmin = ObjList->xMin(), xmax = ObjList->xMax();
    const int n = points.Count();
    auto flat = [](const TVector3& F, const TVector3& N) { return N.IsValid() && std::abs(N.Y - F.Y) <= Eps; };
    // Most graphs have no stretch at all: then the samples stay as they are.
    const auto stretch = std::adjacent_find(points.begin(), points.end(), [&flat](const TVector3& F, const TVector3& N) {
        return F.IsValid() && flat(F, N);
    });
    if (stretch == points.end())
        return;
    TVector3List out;
    out.Reserve(n);
    int i = 0;
    while (i < n) {
        const TVector3& F = *points.GetItem(i);
        out.Add(F);
        int l = i;
        if (F.IsValid())
            while (l + 1 < n && flat(F, *points.GetItem(l + 1)))
                ++l;
        if (l == i) {
            ++i;
            continue;
        }
        const TVector3& L = *points.GetItem(l);
        auto add = [&out](double x, double y) { out.Add(x, y, x, 0); };
        if (F.X < xmin && L.X > xmax) {
            add(xmin, F.Y);
            add(xmin + ParamEps, F.Y);
            add(xmax - ParamEps, L.Y);
            add(xmax, L.Y);
        } else if (F.X + 2 * ParamEps < L.X) {
            add(F.X + ParamEps, F.Y);
            add(L.X - ParamEps, L.Y);
        } else {
            add((F.X + L.X) / 2, F.Y);
        }
        out.Add(L);
        i = l + 1;
    }
    points = std::move(out);
}

} // namespace planora
