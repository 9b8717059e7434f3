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
    return std::hypot(B.X - A.X, (B.Y - A.Y) / m_scale);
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

void TGFunktion::RefineGraph()
{
    SampleList s;
    for (const auto& p : points)
        s.push_back(*p);
    int count = static_cast<int>(s.size());
    auto a = s.begin();
    // The triples from the first on, over the list as it grows; the last triple is not refined.
    for (int i = 0; i < count - 3 && count < MaxGraphSamples; ++i, ++a)
        RefineGraphTriple(s, a, std::next(a), std::next(a, 2), count);
    points.Clear();
    for (const TVector3& v : s)
        points.Add(v.X, v.Y, v.Z, v.tag);
}

void TGFunktion::RefineGraphTriple(SampleList& s, SampleList::iterator a, SampleList::iterator b,
                                   SampleList::iterator c, int& count)
{
    if (count >= MaxGraphSamples)
        return;
    const TVector3 A = *a, B = *b, C = *c;
    const double ab = ScreenStep(A, B), bc = ScreenStep(B, C);
    if (ab + bc <= 5.0 * ObjList->PixelDist() || std::abs(C.Z - A.Z) <= ParamEps)
        return;
    if (!(ab > 1e-50 && bc > 1e-50))
        return;
    const double u1x = (B.X - A.X) / ab, u1y = (B.Y - A.Y) / m_scale / ab;
    const double u2x = (C.X - B.X) / bc, u2y = (C.Y - B.Y) / m_scale / bc;
    if (!(std::hypot(u2x - u1x, u2y - u1y) > CollinearityRatio * std::hypot(u2x + u1x, u2y + u1y)))
        return;
    const TVector3 M1 = GraphSample((A.Z + B.Z) / 2);
    const auto m1 = s.insert(b, M1);
    s.insert(c, GraphSample((B.Z + C.Z) / 2));
    count += 2;
    if (A.tag > 0 || M1.tag > 0 || B.tag > 0)
        RefineGraphTriple(s, a, m1, b, count);
}

void TGFunktion::InsertGraphGaps()
{
    FCurLen = 0;
    for (int i = 1; i < points.Count(); ++i) {
        const TVector3 P = *points.GetItem(i - 1);
        const TVector3 Q = *points.GetItem(i);
        if (!P.IsValid() || !Q.IsValid())
            continue;
        if (ScreenStep(P, Q) > std::abs(Q.Z - P.Z) * LocusJumpRatio) {
            points.InsertZSorted(LocusGapCoord, LocusGapCoord, (P.Z + Q.Z) / 2, InvalidVectorTag);
            ++i;
        } else {
            FCurLen += std::hypot(Q.X - P.X, Q.Y - P.Y);
        }
    }
}

void TGFunktion::CutConstantStretches()
{
    const double xmin = ObjList->xMin(), xmax = ObjList->xMax();
    int i = 0;
    while (i < points.Count()) {
        while (i < points.Count() && !points.GetItem(i)->IsValid())
            ++i;
        if (i >= points.Count())
            break;
        const TVector3 F = *points.GetItem(i);
        int l = i;
        while (l + 1 < points.Count() && points.GetItem(l + 1)->IsValid() &&
               std::abs(points.GetItem(l + 1)->Y - F.Y) <= Eps)
            ++l;
        if (l == i) {
            ++i;
            continue;
        }
        const TVector3 L = *points.GetItem(l);
        points.DeleteRange(i + 1, l);
        int added = 0;
        auto add = [this, &added](double x, double y) {
            points.InsertZSorted(x, y, x, 0);
            ++added;
        };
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
        i = i + 1 + added + 1;
    }
}

} // namespace planora
