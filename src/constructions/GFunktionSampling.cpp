// The function graph's samples: start samples over the visible range and a margin, refinement on
// screen-scaled steps, gap markers at jumps, constant stretches cut to their ends.
#include "constructions/GFunktion.h"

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
    if (!GetFunctionValue(x, y))
        return TVector3(x, 0, x, InvalidVectorTag);
    return TVector3(x, y, x, ObjList->LogWinKnows(x, y));
}

double TGFunktion::ScreenStep(const TVector3& A, const TVector3& B) const
{
    return Hypot(B.X - A.X, (B.Y - A.Y) / m_scale);
}

void TGFunktion::UpdateParams()
{
    // The last evaluation may have failed (a parent not valid then, a sample outside the domain):
    // only a term without a tree keeps the graph from sampling again.
    if (ObjList == nullptr || ObjList->IsLoading() || !FTerm.IsCompiled())
        return;
    WriteDataValid(true);
    m_samplesTaken = 0;
    const double xmin = ObjList->xMin(), xmax = ObjList->xMax();
    const double m = (xmax - xmin) / 10;
    const double s = ObjList->e2y() != 0 ? std::abs(ObjList->e1x() / ObjList->e2y()) : 1.0;
    m_scale = s > 0 && std::isfinite(s) ? s : 1.0;
    if (ReadIsSpline()) {
        points.Reset2StandardList(xmin - m, xmax + m, FStepCount);
    } else {
        // Dots per world unit, but never more than a few per pixel of the window nor fewer than
        // the floor: a zoomed-out view would otherwise ask for millions.
        const double width = std::max(0, ObjList->WindowRect().Width());
        const double cap = std::max<double>(MinRandomDots, RandomDotsPerPixel * width);
        const double want = std::round(xmax - xmin) * RandomDotsPerUnit;
        points.Reset2StandardList(xmin - m, xmax + m, static_cast<int>(std::clamp<double>(want, MinRandomDots, cap)));
    }
    for (int i = 0; i < points.Count(); ++i) {
        TVector3* p = points.GetItem(i);
        *p = GraphSample(p->Z);
    }
    if (ReadIsSpline())
        RefineGraph();
    WriteDataValid(points.ValidPointCount() > 3);
    if (DataValid() && ReadIsSpline()) {
        InsertGraphGaps();
        CutConstantStretches();
    }
    SetNameRefPtCoords();
    UpdateScreenCoords();
    if (!DataValid())
        IntPointLists.clear();
}

// The triples from the first sample on, over the samples as they grow; the last triple is not
// refined. A triple's refinement only inserts between its first and third sample and recurses on
// the triple starting at the same sample, so the samples still ahead are kept in reverse order: the
// next ones sit at the back, where inserting moves at most one sample.
void TGFunktion::RefineGraph()
{
    int count = points.Count();
    std::vector<TVector3> ahead = points.WipeOut();
    std::reverse(ahead.begin(), ahead.end());
    TVector3List done;
    done.Reserve(2 * count);
    for (int i = 0; i < count - 3 && count < MaxGraphSamples; ++i) {
        const TVector3 A = ahead.back();
        ahead.pop_back();
        RefineGraphFront(A, ahead, count);
        done.Add(A);
    }
    for (auto it = ahead.rbegin(); it != ahead.rend(); ++it)
        done.Add(*it);
    points = std::move(done);
}

void TGFunktion::RefineGraphFront(const TVector3& A, std::vector<TVector3>& ahead, int& count)
{
    if (count >= MaxGraphSamples)
        return;
    const std::size_t n = ahead.size();
    const TVector3 B = ahead[n - 1], C = ahead[n - 2];
    const double ab = ScreenStep(A, B), bc = ScreenStep(B, C);
    if (ab + bc <= 5.0 * ObjList->PixelDist() || std::abs(C.Z - A.Z) <= ParamEps)
        return;
    if (!(ab > 1e-50 && bc > 1e-50))
        return;
    const double u1x = (B.X - A.X) / ab, u1y = (B.Y - A.Y) / m_scale / ab;
    const double u2x = (C.X - B.X) / bc, u2y = (C.Y - B.Y) / m_scale / bc;
    if (!(Hypot(u2x - u1x, u2y - u1y) > CollinearityRatio * Hypot(u2x + u1x, u2y + u1y)))
        return;
    const TVector3 M1 = GraphSample((A.Z + B.Z) / 2);
    const TVector3 M2 = GraphSample((B.Z + C.Z) / 2);
    // A, M1, B, M2, C from the back.
    ahead.insert(ahead.end() - 1, M2);
    ahead.push_back(M1);
    count += 2;
    if (A.tag > 0 || M1.tag > 0 || B.tag > 0)
        RefineGraphFront(A, ahead, count);
}

// One pass into a new list: inserting each marker in place would move the rest of a long graph.
void TGFunktion::InsertGraphGaps()
{
    FCurLen = 0;
    TVector3List out;
    out.Reserve(points.Count() + points.Count() / 8 + 1);
    const TVector3* P = nullptr;
    for (const TVector3& Q : points) {
        if (P != nullptr && P->IsValid() && Q.IsValid()) {
            if (ScreenStep(*P, Q) > std::abs(Q.Z - P->Z) * LocusJumpRatio)
                out.Add(LocusGapCoord, LocusGapCoord, (P->Z + Q.Z) / 2, InvalidVectorTag);
            else
                FCurLen += Hypot(Q.X - P->X, Q.Y - P->Y);
        }
        out.Add(Q);
        P = &Q;
    }
    points = std::move(out);
}

// A stretch of equal values keeps its first and last sample and the few samples between them that
// mark the window's edges or the stretch's ends; built in one pass like the gap markers.
void TGFunktion::CutConstantStretches()
{
    const double xmin = ObjList->xMin(), xmax = ObjList->xMax();
    const int n = points.Count();
    TVector3List out;
    out.Reserve(n);
    auto flat = [](const TVector3& F, const TVector3& N) { return N.IsValid() && std::abs(N.Y - F.Y) <= Eps; };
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
