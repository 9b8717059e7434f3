// Finding the object that a new one would be merged into (InsertObject) without comparing it with
// every member. Nearly every equality (HasSameDataAs) needs the new object's first parent among
// the other object's parents, and a parent lists every valid member that lists it (links are made
// in pairs), so the candidates are that parent's children. A deleted object may keep a parent
// without the parent listing it (a locus's companion line does, to come back with it), so the
// undo area is searched whole. The few equalities that need no common first parent are listed
// below and compared with every member; a class whose equality needs none is added there.
#include "model/GeoObjListe.h"

#include "platform/ClassRegistry.h"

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

} // namespace

bool TGeoObjListe::ExistObject(const TGeoObj* GO, TGeoObj*& FoundObj) const
{
    FoundObj = nullptr;
    if (GO == nullptr)
        return false;
    for (const auto& item : m_items)
        if (item.get() != GO && GO->HasSameDataAs(item.get())) {
            FoundObj = item.get();
            return true;
        }
    return false;
}

TGeoObj* TGeoObjListe::FindEqualObject(const TGeoObj* GO) const
{
    if (GO == nullptr)
        return nullptr;
    const ClassInfo& info = GO->GetClassInfo();
    TGeoObj* first = GO->Parent.IsEmpty() ? nullptr : GO->Parent[0];
    if (IsExactlyAny(info, std::begin(kNeverEqual), std::end(kNeverEqual)))
        return nullptr;
    TGeoObj* found = nullptr;
    if (first == nullptr || !IsMember(first) ||
        IsKindOfAny(info, std::begin(kEqualWithoutCommonParent), std::end(kEqualWithoutCommonParent))) {
        ExistObject(GO, found);
        return found;
    }
    // The first match in list order, as the whole scan gives it.
    auto consider = [&](TGeoObj* c) {
        if (c != GO && IsMember(c) && (found == nullptr || c->m_listIndex < found->m_listIndex) &&
            GO->HasSameDataAs(c))
            found = c;
    };
    for (int i = 0; i < first->Children.Count(); ++i)
        consider(first->Children[i]);
    for (int i = LastValidObjIndex + 1; i < Count(); ++i)
        consider(Items(i));
    return found;
}

} // namespace planora
