#include "constructions/GPolygon.h"

#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "platform/Random.h"
#include "platform/Settings.h"

#include <cmath>
#include <algorithm>

namespace planora {

namespace {

constexpr int kMaxTestedVertices = 12;
constexpr int kTestRounds = 5;

// The objects a translation of the free vertices moves and the other vertices depend on: the free
// vertices first, then every ancestor of the other vertices (themselves included) in the valid part
// of the drawing that descends from a free vertex, each once, in drawing order. The other
// descendants cannot change what the test judges, so they are neither updated nor touched. An
// object stands behind its parents in the drawing order (should one not, a vertex lags in a round
// and the test answers no, never a wrong yes). The scratch flag of the objects marks the ones met
// and is cleared again before this returns.
std::vector<TGeoObj*> MovedAncestorsOfOthers(const std::vector<TGeoObj*>& free, const std::vector<TGeoObj*>& others)
{
    std::vector<TGeoObj*> ancestors;
    for (TGeoObj* V : others)
        if (!V->flag) {
            V->flag = true;
            ancestors.push_back(V);
        }
    for (size_t k = 0; k < ancestors.size(); ++k)
        for (int i = 0; i < ancestors[k]->Parent.Count(); ++i)
            if (TGeoObj* p = ancestors[k]->Parent[i]; p && !p->flag) {
                p->flag = true;
                ancestors.push_back(p);
            }
    for (TGeoObj* GO : ancestors)
        GO->flag = false;
    std::sort(ancestors.begin(), ancestors.end(),
              [](const TGeoObj* a, const TGeoObj* b) { return a->ListIndex() < b->ListIndex(); });

    std::vector<TGeoObj*> moved;
    for (TGeoObj* V : free)
        if (!V->flag) {
            V->flag = true;
            moved.push_back(V);
        }
    for (TGeoObj* GO : ancestors) {
        if (GO->flag || !GO->IsInValidPart())
            continue;
        bool follows = false;
        for (int i = 0; i < GO->Parent.Count() && !follows; ++i)
            follows = GO->Parent[i] && GO->Parent[i]->flag;
        if (follows) {
            GO->flag = true;
            moved.push_back(GO);
        }
    }
    for (TGeoObj* GO : moved)
        GO->flag = false;
    return moved;
}

} // namespace

bool TGPolygon::CollectFreeParents(TObjPtrList* list)
{
    bool allFree = true;
    for (int i = 0; i < VertexCount() && allFree; ++i)
        allFree = VertexObj(i) != nullptr && VertexObj(i)->Parent.IsEmpty();
    bool ok = allFree;
    if (!ok && VertexCount() <= kMaxTestedVertices && Settings().LocusRecState == 0)
        ok = TranslationTest();
    if (ok && list)
        for (int i = 0; i < VertexCount(); ++i)
            list->Add(VertexObj(i));
    return ok;
}

bool TGPolygon::TranslationTest()
{
    if (ObjList == nullptr)
        return false;
    std::vector<TGeoObj*> free, others;
    for (int i = 0; i < VertexCount(); ++i) {
        TGeoObj* V = VertexObj(i);
        if (V == nullptr)
            return false;
        (IsPlainPoint(V) && V->Parent.IsEmpty() ? free : others).push_back(V);
    }
    if (free.empty())
        return false;
    const std::vector<TGeoObj*> moved = MovedAncestorsOfOthers(free, others);
    if (moved.empty())
        return false;
    // Every object the test updates keeps its state, continuity of intersections included, so the
    // drawing is back bit for bit afterwards.
    std::vector<TGeoObj*> updated;
    updated.reserve(moved.size());
    for (TGeoObj* GO : moved) {
        GO->SaveState();
        if (!GO->IsExactly<TGPoint>() || !GO->Parent.IsEmpty())
            updated.push_back(GO);
    }
    const double w = ObjList->xMax() - ObjList->xMin();
    const double h = ObjList->yMax() - ObjList->yMin();
    std::vector<double> deviation(others.size(), 0.0);
    bool failed = false;
    try {
        for (int round = 0; round < kTestRounds; ++round) {
            const double dx = (GlobalRandom().Random() - 0.5) * w;
            const double dy = (GlobalRandom().Random() - 0.5) * h;
            std::vector<TFloatPoint> before;
            for (TGeoObj* V : others)
                before.push_back({V->X, V->Y});
            for (TGeoObj* V : free) {
                V->X += dx;
                V->Y += dy;
            }
            for (TGeoObj* GO : updated)
                GO->UpdateParams();
            if (round == 0)
                continue;
            for (size_t k = 0; k < others.size(); ++k) {
                const double ex = others[k]->X - before[k].x - dx, ey = others[k]->Y - before[k].y - dy;
                const double d = std::hypot(ex, ey);
                deviation[k] += std::isfinite(d) && others[k]->DataValid() ? d : 1e300;
            }
        }
    } catch (...) {
        failed = true;
    }
    for (auto it = moved.rbegin(); it != moved.rend(); ++it)
        (*it)->RestoreState();
    if (failed)
        return false;
    // Rigid within rounding, measured against the size of the window the translations span.
    const double tolerance = Eps * std::max({1.0, w, h});
    for (double d : deviation)
        if (!(d < tolerance))
            return false;
    return true;
}

} // namespace planora
