#include "model/TermCycles.h"

#include "math/TermLimits.h"
#include "model/GeoObjListe.h"
#include "model/OwnedTerm.h"
#include "platform/LongWork.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace planora {

namespace {

// The strongly connected parts of a graph given by its edge lists (Tarjan's method with a stack of
// its own, so that a long chain of objects needs no deep recursion): the part of each node.
std::vector<int> StrongComponents(const std::vector<std::vector<int>>& edges)
{
    const int n = int(edges.size());
    std::vector<int> order(n, -1), low(n, 0), component(n, -1), open;
    std::vector<char> isOpen(n, 0);
    std::vector<std::pair<int, std::size_t>> path;   // a node and its next edge
    int counter = 0;
    int components = 0;
    auto enter = [&](int v) {
        order[v] = low[v] = counter++;
        open.push_back(v);
        isOpen[v] = 1;
        path.emplace_back(v, 0);
    };
    for (int root = 0; root < n; ++root) {
        if (order[root] >= 0)
            continue;
        enter(root);
        while (!path.empty()) {
            const int v = path.back().first;
            if (const std::size_t next = path.back().second; next < edges[v].size()) {
                ++path.back().second;
                const int w = edges[v][next];
                if (order[w] < 0)
                    enter(w);
                else if (isOpen[w])
                    low[v] = std::min(low[v], order[w]);
                continue;
            }
            if (low[v] == order[v]) {
                int w = -1;
                do {
                    w = open.back();
                    open.pop_back();
                    isOpen[w] = 0;
                    component[w] = components;
                } while (w != v);
                ++components;
            }
            path.pop_back();
            if (!path.empty())
                low[path.back().first] = std::min(low[path.back().first], low[v]);
        }
    }
    return component;
}

using TPlaces = std::unordered_map<const TGeoObj*, int>;

// The list place of every object of D.
TPlaces PlacesOf(const TGeoObjListe& D)
{
    TPlaces place;
    place.reserve(static_cast<std::size_t>(D.Count()));
    for (int i = 0; i < D.Count(); ++i)
        place.emplace(D.Items(i), i);
    return place;
}

int PlaceOf(const TPlaces& place, const TGeoObj* o)
{
    const auto it = place.find(o);
    return it == place.end() ? -1 : it->second;
}

// What the terms of one object name. Asking compiles a term that is not compiled yet, and a d( ) or
// w( ) in it inserts its hidden measurement: the list grows while the names are gathered, so they
// are gathered for the objects as they stood before, and places are taken only afterwards.
struct TNamesOf {
    TGeoObj* object = nullptr;
    std::vector<TGeoObj*> named;                                  // by any term, compiled or held
    std::vector<std::pair<OwnedTerm*, TGeoObj*>> namedByOwned;    // by each owned term
};

enum class TGather { Named, NamedAndOwned };

std::vector<TNamesOf> GatherNames(TGeoObjListe& D, TGather what)
{
    std::vector<TNamesOf> result;
    for (TGeoObj* GO : ObjectsNow(D))
        result.push_back({GO, {}, {}});
    std::vector<TGeoObj*> scratch;
    // Asking compiles every term of a drawing just read: a step of the read per object. Stopped,
    // the names gathered so far answer, and the reader drops the drawing.
    const auto total = static_cast<long long>(result.size());
    for (TNamesOf& n : result) {
        if (!LongWorkStep(&n - result.data(), total))
            break;
        ITermOwner* owner = AsTermOwner(n.object);
        if (owner == nullptr)
            continue;
        // Every term's names link, those of terms that cannot be refused (a graph's) too.
        owner->CollectNamedObjects(n.named);
        for (int t = 0; what == TGather::NamedAndOwned && t < owner->OwnedTermCount(); ++t) {
            OwnedTerm* term = owner->GetOwnedTerm(t);
            if (term == nullptr)
                continue;
            scratch.clear();
            term->CollectNamedObjects(scratch);
            for (TGeoObj* o : scratch)
                n.namedByOwned.emplace_back(term, o);
        }
    }
    return result;
}

} // namespace

std::vector<TGeoObj*> ObjectsNow(const TGeoObjListe& D)
{
    std::vector<TGeoObj*> objects;
    objects.reserve(static_cast<std::size_t>(D.Count()));
    for (int i = 0; i < D.Count(); ++i)
        objects.push_back(D.Items(i));
    return objects;
}

std::vector<TGeoObj*> RefuseSelfDependentTerms(TGeoObjListe& D)
{
    const std::vector<TNamesOf> names = GatherNames(D, TGather::NamedAndOwned);
    // The list stands now, the measurements the terms made included.
    const TPlaces place = PlacesOf(D);
    std::vector<std::vector<int>> edges(D.Count());
    for (int i = 0; i < D.Count(); ++i) {
        const TGeoObj* GO = D.Items(i);
        for (int k = 0; k < GO->Parent.Count(); ++k)
            if (const int p = PlaceOf(place, GO->Parent[k]); p >= 0)
                edges[i].push_back(p);
    }
    for (const TNamesOf& n : names)
        if (const int i = PlaceOf(place, n.object); i >= 0)
            for (const TGeoObj* o : n.named)
                if (const int p = PlaceOf(place, o); p >= 0)
                    edges[i].push_back(p);
    const std::vector<int> component = StrongComponents(edges);
    std::vector<TGeoObj*> refused;
    for (const TNamesOf& n : names) {
        const int i = PlaceOf(place, n.object);
        // An affinity whose term names a dependent stays, invalid.
        if (i < 0 || n.object->IsKindOf("TGAffinMapping"))
            continue;
        // A graph may call itself: only a link through other objects closes a cycle.
        const bool graph = n.object->IsKindOf("TGFunktion");
        const auto cyclic = [&](const TGeoObj* o) {
            const int p = PlaceOf(place, o);
            return p >= 0 && component[p] == component[i] && !(graph && o == n.object);
        };
        bool refusedOne = false;
        for (const auto& [term, o] : n.namedByOwned)
            if (cyclic(o) && !term->IsBuggy()) {
                term->RefuseAsCircular();
                refusedOne = true;
            }
        if (n.namedByOwned.empty() && std::any_of(n.named.begin(), n.named.end(), cyclic))
            if (ITermOwner* owner = AsTermOwner(n.object); owner != nullptr && owner->RefuseHeldTerm())
                refusedOne = true;
        if (refusedOne)
            refused.push_back(n.object);
    }
    return refused;
}

std::vector<TGeoObj*> ObjectsFallingWith(TGeoObjListe& D, const std::vector<TGeoObj*>& faulty)
{
    const std::vector<TNamesOf> names = GatherNames(D, TGather::Named);
    const TPlaces place = PlacesOf(D);
    std::vector<std::vector<int>> namedBy(D.Count());
    std::vector<char> falls(D.Count(), 0);
    std::vector<int> pending;
    auto fall = [&](int w) {
        if (w >= 0 && !falls[w]) {
            falls[w] = 1;
            pending.push_back(w);
        }
    };
    for (const TGeoObj* F : faulty)
        fall(PlaceOf(place, F));
    for (const TNamesOf& n : names) {
        const int i = PlaceOf(place, n.object);
        if (i < 0)
            continue;
        for (const TGeoObj* o : n.named)
            if (const int p = PlaceOf(place, o); p >= 0)
                namedBy[p].push_back(i);
    }
    while (!pending.empty()) {
        const int v = pending.back();
        pending.pop_back();
        for (int w : namedBy[v])
            fall(w);
        // What hangs on a falling object falls too, as freeing it takes it along; plain points
        // stay as free points.
        const TGeoObj* F = D.Items(v);
        for (int k = 0; k < F->Children.Count(); ++k)
            if (const TGeoObj* c = F->Children[k]; c != nullptr && !c->IsExactlyNamed("TGPoint"))
                fall(PlaceOf(place, c));
    }
    std::vector<TGeoObj*> result;
    for (int i = 0; i < D.Count(); ++i)
        if (falls[i])
            result.push_back(D.Items(i));
    return result;
}

} // namespace planora
