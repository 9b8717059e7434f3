// Older mapped objects become mapped points, lines and circles whose mapping is shared by every
// object mapped with the same mirror, vector, angle or factor.
#include "constructions/OldMappedConversion.h"

#include "constructions/GMappings.h"
#include "model/GeoObjListe.h"
#include "model/GeoObjListeXml.h"
#include "primitives/GCircle.h"
#include "primitives/GLine.h"
#include "primitives/GLongLine.h"
#include "primitives/GMappedCircle.h"
#include "primitives/GPoint.h"
#include "primitives/GTermPoint.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace planora {

namespace {

enum class Shape { None, Point, Line, Circle };

Shape ShapeOf(const TGeoObj* obj)
{
    if (obj->IsA<TGMirrorPt>() || obj->IsA<TGMovedPt>() || obj->IsA<TGRotatedPt>() || obj->IsA<TGStretchedPt>())
        return Shape::Point;
    if (obj->IsA<TGMirrorLine>() || obj->IsA<TGLegacyMappedLine>())
        return Shape::Line;
    if (obj->IsA<TGLegacyMappedCircle>())
        return Shape::Circle;
    return Shape::None;
}

// The map type of obj's class; for a mirror it follows from the mirror's class. 0: none.
int MapTypeOf(const TGeoObj* obj, const TGeoObj* ref)
{
    if (obj->IsA<TGMirrorPt>() || obj->IsA<TGMirrorLine>() || obj->IsA<TGMirrorLongLine>() ||
        obj->IsA<TGMirrorCircle>()) {
        if (ref->IsA<TGStraightLine>())
            return MapLineReflection;
        if (ref->IsA<TGPoint>())
            return MapPointReflection;
        return ref->IsA<TGCircle>() ? MapInversion : 0;
    }
    if (obj->IsA<TGMovedPt>() || obj->IsA<TGMovedLongLine>() || obj->IsA<TGMovedCircle>())
        return MapTranslation;
    if (obj->IsA<TGRotatedPt>() || obj->IsA<TGRotatedLongLine>() || obj->IsA<TGRotatedCircle>())
        return MapRotation;
    if (obj->IsA<TGStretchedPt>() || obj->IsA<TGStretchedLongLine>() || obj->IsA<TGStretchedCircle>())
        return MapDilation;
    return 0;
}

std::unique_ptr<TGeoObj> NewMapping(TGeoObjListe* D, int type, TGeoObj* ref, TGeoObj* measure)
{
    if (type == MapInversion)
        return NewGeoObj<TGInversion>(D, ref);
    return NewGeoObj<TGSimiliarity>(D, type, ref, measure);
}

std::unique_ptr<TGeoObj> NewMappedObject(TGeoObjListe* D, Shape shape, TGeoObj* pre, TGeoObj* map)
{
    switch (shape) {
    case Shape::Point: return NewGeoObj<TGMappedPoint>(D, pre, map, false);
    case Shape::Line: return NewGeoObj<TGMappedLine>(D, pre, map, false);
    case Shape::Circle: return NewGeoObj<TGMappedCircle>(D, pre, map, false);
    case Shape::None: break;
    }
    return nullptr;
}

// What an older object becomes: the shape of its successor and the mapping that it needs.
struct TOldMapped {
    Shape shape = Shape::None;
    int type = 0;
    TGeoObj* pre = nullptr;
    TGeoObj* ref = nullptr;
    TGeoObj* measure = nullptr;
};

// False when obj cannot be converted.
bool Classify(const TGeoObj* obj, TOldMapped& m)
{
    const TGeoObjListe* D = obj ? obj->ObjList : nullptr;
    // An older object with a single parent has no mirror, vector or centre to share.
    if (D == nullptr || !D->IsMember(obj) || obj->Parent.Count() < 2)
        return false;
    m.shape = ShapeOf(obj);
    m.pre = obj->Parent[0];
    m.ref = obj->Parent[1];
    if (m.shape == Shape::None || m.pre == nullptr || m.ref == nullptr)
        return false;
    m.type = MapTypeOf(obj, m.ref);
    m.measure = obj->Parent.Count() >= 3 ? obj->Parent[2] : nullptr;
    return m.type != 0;
}

// A mapping of type whose first parent is ref: one that the search may find.
bool IsMappingOf(const TGeoObj* GO, const TGeoObj* ref, int type)
{
    // The first-parent test goes first: most children of a mirror are its images, not mappings.
    return GO != nullptr && GO->Parent.Count() > 0 && GO->Parent[0] == ref && GO->IsA<TGTransformation>() &&
           static_cast<const TGTransformation*>(GO)->MapType() == type;
}

// The index of the last of the count candidates at(0) .. at(count - 1) that FindMappingIndex
// accepts; -1 when there is none.
template <class At>
int LastSharedMapping(const TGeoObjListe& D, int count, At at, int type, const TGeoObj* ref, const TGeoObj* measure)
{
    const int from = ref ? D.IndexOf(ref) + 1 : 0;
    if (from <= 0)
        return -1;
    int found = -1;
    for (int k = 0; k < count; ++k) {
        const TGeoObj* GO = at(k);
        if (!IsMappingOf(GO, ref, type))
            continue;
        const int i = D.IndexOf(GO);
        if (i < from || i > D.LastValidObjIndex || i <= found)
            continue;
        if (measure == nullptr ? GO->Parent.Count() == 1 : GO->Parent.Count() > 1 && GO->Parent[1] == measure)
            found = i;
    }
    return found;
}

// The mapping that obj needs, standing in front of obj: the one found at index found (moved
// there when it stands behind obj), else a new one. made tells which.
TGeoObj* PlaceMapping(TGeoObjListe& D, TGeoObj* obj, int found, const TOldMapped& m, bool& made)
{
    const int at = D.IndexOf(obj);
    made = found < 0;
    if (found > at) {
        D.MoveObject(found, at);   // a mapping behind obj comes in front of it
        return D.Items(at);
    }
    if (found >= 0)
        return D.Items(found);
    TGeoObj* map = D.AppendLoaded(NewMapping(&D, m.type, m.ref, m.measure));
    D.MoveObject(D.IndexOf(map), at);
    return map;
}

// fresh takes obj's place among its parents' children and in its children's parent lists
// (every entry: a mapping may name one point twice), and takes its children.
void HandOverLinks(TGeoObj* obj, TGeoObj* fresh)
{
    for (int k = obj->Parent.Count() - 1; k >= 0; --k)
        if (k < obj->Parent.Count())
            obj->Stops2BeChildOf(obj->Parent[k]);
    for (int i = 0; i < obj->Children.Count(); ++i) {
        TGeoObj* c = obj->Children[i];
        if (c == nullptr)
            continue;
        bool found = false;
        for (int k = 0; k < c->Parent.Count(); ++k)
            if (c->Parent[k] == obj) {
                c->Parent.Put(k, fresh);
                found = true;
            }
        if (!found)
            c->Parent.Add(fresh);
        fresh->Children.Add(c);
    }
    obj->Children.Clear();
}

// The successor of obj, linked to its pre-image and map, with obj's number, name, style and, for
// a point, position. deferName: no default name is searched for it (it is replaced by obj's at once).
std::unique_ptr<TGeoObj> NewSuccessor(TGeoObjListe& D, const TGeoObj* obj, const TOldMapped& m, TGeoObj* map,
                                      bool deferName)
{
    const bool deferred = D.DefersDefaultNames();
    D.DeferDefaultNames(deferName || deferred);
    std::unique_ptr<TGeoObj> made = NewMappedObject(&D, m.shape, m.pre, map);
    D.DeferDefaultNames(deferred);
    made->GetDataFromOldMappedObj(obj);
    return made;
}

// Parent lists may name a replaced object without its link back (a locus names the points of
// its path, but only its generator lists it as a child): there successorOf(p), when not null, takes
// the place of p.
template <class SuccessorOf>
void RelinkOneWayParents(TGeoObjListe& D, SuccessorOf successorOf)
{
    for (int i = 0; i < D.Count(); ++i) {
        TGeoObj* o = D.Items(i);
        for (int k = 0; k < o->Parent.Count(); ++k)
            if (TGeoObj* s = successorOf(o->Parent[k]))
                o->Parent.Put(k, s);
    }
}

// Whether a link of the drawing names one of the older objects without its link back.
bool NamedOneWay(const TGeoObjListe& D, const std::vector<TGeoObj*>& older)
{
    std::vector<char> isOlder(static_cast<size_t>(D.Count()), 0);
    for (const TGeoObj* o : older)
        isOlder[static_cast<size_t>(o->ListIndex())] = 1;
    auto isOlderMember = [&](const TGeoObj* p) {
        return p != nullptr && D.IsMember(p) && isOlder[static_cast<size_t>(p->ListIndex())] != 0;
    };
    for (int i = 0; i < D.Count(); ++i) {
        const TGeoObj* X = D.Items(i);
        for (int k = 0; k < X->Parent.Count(); ++k)
            if (const TGeoObj* p = X->Parent[k]; isOlderMember(p) && !p->Children.Contains(X))
                return true;
        for (int k = 0; k < X->Children.Count(); ++k)
            if (const TGeoObj* c = X->Children[k]; isOlderMember(c) && !c->Parent.Contains(X))
                return true;
    }
    return false;
}

// The conversion of a whole drawing: like ConvertOldMappedObject one object after the other in
// list order, with the same numbers, names, order and links as a result, but each successor takes
// its predecessor's list place directly. A predecessor that has handed over its links is linked
// from nowhere when every link to it had its link back, and is freed at once; else the
// predecessors stay until the one sweep over the drawing that their links need at the end.
class TDrawingConversion {
public:
    // older: the objects to be converted.
    TDrawingConversion(TGeoObjListe& D, const std::vector<TGeoObj*>& older) : D(D), m_oneWay(NamedOneWay(D, older))
    {
        if (m_oneWay) {
            m_successors.reserve(older.size());
            m_gone.reserve(older.size());
        }
    }
    TDrawingConversion(const TDrawingConversion&) = delete;
    TDrawingConversion& operator=(const TDrawingConversion&) = delete;
    // Also when a conversion threw: no link may name a freed object.
    ~TDrawingConversion() { Finish(); }

    // The sweep, then the replaced objects are freed (friendship is mutual: each leaves its
    // friends as it goes).
    void Finish()
    {
        if (m_gone.empty())
            return;
        std::sort(m_successors.begin(), m_successors.end(), [](const auto& a, const auto& b) {
            return std::less<const TGeoObj*>()(a.first, b.first);
        });
        // Only an object that is no member any more can be a replaced one.
        auto successorOf = [this](const TGeoObj* p) -> TGeoObj* {
            if (p == nullptr || D.IsMember(p))
                return nullptr;
            const auto it = std::lower_bound(
                m_successors.begin(), m_successors.end(), p,
                [](const auto& e, const TGeoObj* q) { return std::less<const TGeoObj*>()(e.first, q); });
            return it != m_successors.end() && it->first == p ? it->second : nullptr;
        };
        RelinkOneWayParents(D, successorOf);
        // A child link without its parent link back goes, as a deletion drops it.
        for (int i = 0; i < D.Count(); ++i) {
            TObjPtrList& children = D.Items(i)->Children;
            for (int k = children.Count() - 1; k >= 0; --k)
                if (successorOf(children[k]) != nullptr)
                    children.Delete(k);
        }
        m_successors.clear();
        m_gone.clear();
    }

    bool Convert(TGeoObj* obj)
    {
        TOldMapped m;
        if (!Classify(obj, m))
            return false;
        std::vector<const TGeoObj*>& mappings = MappingsOf(m.ref);
        const int found = LastSharedMapping(
            D, static_cast<int>(mappings.size()), [&](int k) { return mappings[static_cast<size_t>(k)]; }, m.type,
            m.ref, m.measure);
        bool made = false;
        TGeoObj* map = PlaceMapping(D, obj, found, m, made);
        if (made)
            mappings.push_back(map);
        std::unique_ptr<TGeoObj> fresh = NewSuccessor(D, obj, m, map, true);
        // obj's number has passed to fresh; the one it would get on leaving is passed over, so
        // that later mappings get the numbers they get one object at a time.
        (void)D.GetNextGeoNum();
        TGeoObj* successor = fresh.get();
        HandOverLinks(obj, successor);
        // obj's mappings went to successor with its children; its memory may soon hold another object.
        m_mappings.erase(obj);
        std::unique_ptr<TGeoObj> gone = D.ReplaceLoaded(obj, std::move(fresh));
        if (m_oneWay) {
            m_successors.emplace_back(obj, successor);
            m_gone.push_back(std::move(gone));
        }
        D.LastValidObjIndex = D.Count() - 1;
        return true;
    }

private:
    TGeoObjListe& D;
    const bool m_oneWay;
    // Per reference object its children that are mappings of it: the search then need not walk
    // all the images hanging on a mirror. Gathered when the object is first asked for; the
    // conversion adds the mappings it makes.
    std::unordered_map<const TGeoObj*, std::vector<const TGeoObj*>> m_mappings;
    // (replaced object, successor), sorted by the first for the sweep.
    std::vector<std::pair<const TGeoObj*, TGeoObj*>> m_successors;
    // With one-way links the replaced objects, freed after the sweep: until then no new object
    // can take the address of one of them.
    std::vector<std::unique_ptr<TGeoObj>> m_gone;

    std::vector<const TGeoObj*>& MappingsOf(const TGeoObj* ref)
    {
        const auto [it, fresh] = m_mappings.try_emplace(ref);
        if (fresh)
            for (int k = 0; k < ref->Children.Count(); ++k)
                if (const TGeoObj* c = ref->Children[k]; c != nullptr && c->IsA<TGTransformation>())
                    it->second.push_back(c);
        return it->second;
    }
};

} // namespace

int FindMappingIndex(const TGeoObjListe& D, int mapType, const TGeoObj* refObj, const TGeoObj* measureObj)
{
    // A candidate's first parent is refObj, so it stands among refObj's children.
    if (refObj == nullptr)
        return -1;
    const TObjPtrList& children = refObj->Children;
    return LastSharedMapping(
        D, children.Count(), [&](int k) { return children[k]; }, mapType, refObj, measureObj);
}

bool ConvertOldMappedObject(TGeoObj* obj)
{
    TOldMapped m;
    if (!Classify(obj, m))
        return false;
    TGeoObjListe& D = *obj->ObjList;
    bool made = false;
    TGeoObj* map = PlaceMapping(D, obj, FindMappingIndex(D, m.type, m.ref, m.measure), m, made);
    std::unique_ptr<TGeoObj> fresh = NewSuccessor(D, obj, m, map, false);
    // obj leaves its number first, so that no number is ever shared (a shared number makes every
    // later removal search).
    obj->PatchGeoNum(D.GetNextGeoNum());
    TGeoObj* successor = D.AppendLoaded(std::move(fresh));
    HandOverLinks(obj, successor);
    // successor, appended last, and obj change places.
    D.SwapObjects(D.IndexOf(successor), D.IndexOf(obj));
    D.LastValidObjIndex = D.Count() - 1;
    // Parent links that name obj one way go to successor before the deletion would drop them.
    RelinkOneWayParents(D, [&](const TGeoObj* p) { return p == obj ? successor : nullptr; });
    D.FreeObject(obj);
    return true;
}

int ConvertOldMappedObjects(TGeoObjListe& D)
{
    std::vector<TGeoObj*> old;
    for (int i = 0; i < D.Count(); ++i)
        if (ShapeOf(D.Items(i)) != Shape::None)
            old.push_back(D.Items(i));
    int failed = 0;
    TDrawingConversion conversion(D, old);
    for (TGeoObj* obj : old) {
        if (!conversion.Convert(obj)) {
            obj->WriteDataValid(false);
            ++failed;
        }
    }
    conversion.Finish();
    D.LastValidObjIndex = D.Count() - 1;
    return failed;
}

void RegisterOldMappedConversion()
{
    SetOldMappedConverter(&ConvertOldMappedObjects);
}

} // namespace planora
