#include "constructions/GPolygon.h"

#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "platform/Random.h"
#include "platform/Settings.h"

#include <cmath>
#include <unordered_set>

namespace planora {

namespace {

constexpr int kMaxTestedVertices = 12;
constexpr int kTestRounds = 5;

// The free vertices first, then every descendant of them, each once, parents before children.
TObjPtrList FreeVerticesAndDescendants(const std::vector<TGeoObj*>& free)
{
    TObjPtrList list;
    std::unordered_set<const TGeoObj*> seen;
    std::vector<TGeoObj*> stack;
    for (TGeoObj* V : free)
        if (seen.insert(V).second)
            stack.push_back(V);
    while (!stack.empty()) {
        TGeoObj* o = stack.back();
        stack.pop_back();
        list.Add(o);
        for (int i = 0; i < o->Children.Count(); ++i)
            if (TGeoObj* c = o->Children[i]; c && seen.insert(c).second)
                stack.push_back(c);
    }
    list.SortByDependencies();
    list.BringFreePointsToListStart();
    return list;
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
    TObjPtrList moved = FreeVerticesAndDescendants(free);
    // Every object the test updates keeps its state, continuity of intersections included, so the
    // drawing is back bit for bit afterwards.
    for (int i = 0; i < moved.Count(); ++i)
        moved[i]->SaveState();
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
            for (int i = 0; i < moved.Count(); ++i)
                if (!moved[i]->IsExactly<TGPoint>() || !moved[i]->Parent.IsEmpty())
                    moved[i]->UpdateParams();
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
    for (int i = moved.Count() - 1; i >= 0; --i)
        moved[i]->RestoreState();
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
