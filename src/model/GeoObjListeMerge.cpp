// Finding the object that a new one would be merged into (InsertObject) without comparing it with
// every member. Nearly every equality (HasSameDataAs) needs the new object's leading parents
// (ParentsSharedWhenEqual of them) among the other object's parents, and a parent lists every
// valid member that lists it (links are made in pairs), so the candidates are the children of any
// one of them: the one with the fewest, so that many objects hung on one point (a macro's fan) do
// not make each insertion search all its siblings. A deleted object may keep a parent without the
// parent listing it (a locus's companion line does, to come back with it), so the undo area is
// searched whole. The few equalities that need no common parent are listed below and compared
// with every member; a class whose equality needs none is added there.
#include "model/GeoObjListe.h"

#include "platform/ClassRegistry.h"

#include <algorithm>
#include <iterator>

namespace planora {

namespace {

struct TNamedClass {
    const char* name;
    std::uint32_t hash;
};

constexpr TNamedClass Named(const char* name) noexcept
{
    return {name, ClassNameHash(name)};
}

// Equal by their data alone (the origin, the axes, term points and term objects), through a
// handle instead of a link (a locus's circle names its locus by number), or with an object that is
// no child of their first parent (a point moved along a vector equals that vector's end point; an
// exact locus is a child of its generator only, not of its driver; a polygon equals its turned or
// backward copy, an Euler affinity the one with its fixed lines swapped).
// Descendants keep the rule unless they override it, so descendants are included.
constexpr TNamedClass kEqualWithoutCommonParent[] = {
    Named("TGOrigin"),   Named("TGAxis"),     Named("TGXPoint"), Named("TGTermObj"),
    Named("TGOLCircle"), Named("TGMovedPt"), Named("TGLocLine"), Named("TGPolygon"),
    Named("TGAffinMapping"),
};

// Objects of exactly these classes are never equal to another (plain points, free or on a line,
// text boxes, sliders, lines and circles given by numbers, points fixed by their coordinates), so
// a line with a thousand points on it is not searched for each new one. Only the exact class: a
// descendant may compare.
constexpr TNamedClass kNeverEqual[] = {
    Named("TGPoint"),   Named("TGComment"), Named("TGNumberObj"),
    Named("TGBaseLine"), Named("TGCoordPt"), Named("TGBaseCircle"),
};

bool IsKindOfAny(const ClassInfo& info, const TNamedClass* first, const TNamedClass* last) noexcept
{
    for (; first != last; ++first)
        if (info.InheritsFromNamed(first->name, first->hash))
            return true;
    return false;
}

bool IsExactlyAny(const ClassInfo& info, const TNamedClass* first, const TNamedClass* last) noexcept
{
    for (; first != last; ++first)
        if (info.IsNamed(first->name, first->hash))
            return true;
    return false;
}

// The member among GO's shared parents with the fewest children; none when no shared parent is one.
TGeoObj* FewestChildrenAmongSharedParents(const TGeoObjListe& list, const TGeoObj* GO)
{
    const int shared = std::min(GO->ParentsSharedWhenEqual(), GO->Parent.Count());
    TGeoObj* via = nullptr;
    for (int i = 0; i < shared; ++i) {
        TGeoObj* p = GO->Parent[i];
        if (p != nullptr && list.IsMember(p) && (via == nullptr || p->Children.Count() < via->Children.Count()))
            via = p;
    }
    return via;
}

} // namespace

bool TGeoObjListe::ExistObject(const TGeoObj* GO, TGeoObj*& FoundObj) const
{
    FoundObj = nullptr;
    if (GO == nullptr)
        return false;
    // By index: comparing a term point or line compiles the candidate's term, which may insert the
    // measurement it names.
    for (int i = 0; i < Count(); ++i) {
        ++m_workTally.mergeCandidates;
        if (TGeoObj* item = Items(i); item != GO && GO->HasSameDataAs(item)) {
            FoundObj = item;
            return true;
        }
    }
    return false;
}

TGeoObj* TGeoObjListe::FindEqualObject(const TGeoObj* GO) const
{
    if (GO == nullptr)
        return nullptr;
    const ClassInfo& info = GO->GetClassInfo();
    if (IsExactlyAny(info, std::begin(kNeverEqual), std::end(kNeverEqual)))
        return nullptr;
    SettleOrder();   // deleted members compare by their places too
    TGeoObj* found = nullptr;
    TGeoObj* via = FewestChildrenAmongSharedParents(*this, GO);
    if (via == nullptr ||
        IsKindOfAny(info, std::begin(kEqualWithoutCommonParent), std::end(kEqualWithoutCommonParent))) {
        ExistObject(GO, found);
        return found;
    }
    // The first match in list order, as the whole scan gives it.
    auto consider = [&](TGeoObj* c) {
        ++m_workTally.mergeCandidates;
        if (c != GO && IsMember(c) && (found == nullptr || c->m_listIndex < found->m_listIndex) &&
            GO->HasSameDataAs(c))
            found = c;
    };
    for (int i = 0; i < via->Children.Count(); ++i)
        consider(via->Children[i]);
    for (int i = LastValidObjIndex + 1; i < Count(); ++i)
        consider(Items(i));
    return found;
}

} // namespace planora
