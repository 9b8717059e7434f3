#pragma once
// Terms that depend on themselves, and what falls with faulty terms, found in a drawing just read.
#include <vector>

namespace planora {

class TGeoObj;
class TGeoObjListe;

// The objects of D as they stand now, in list order: the walk of a pass during which the list may
// grow (a term compiled inserts the measurement its d( ) or w( ) names), be sorted (the parents it
// registers) or lose objects visits each object it took once, asking the drawing's IsMember first.
[[nodiscard]] std::vector<TGeoObj*> ObjectsNow(const TGeoObjListe& D);

// Readers, before the post-load pass: every term that names its own object, or an object that
// depends on it through parents or through the objects other terms name (not yet registered as
// parents; a graph's or a check's text held back until AfterLoading included), becomes a faulty
// term with the message of a circular link, so that the clean-up of term cycles drops it; a term
// held back as text until AfterLoading (a graph's) is refused by its owner. A function graph may
// call itself (recursion), but not through other objects (a measurement of it, a graph calling it
// back); affinities judge their own terms (one naming a dependent leaves the mapping invalid) and
// are left alone. Linear in the objects and their links; the objects whose terms it refused, in
// list order.
[[nodiscard]] std::vector<TGeoObj*> RefuseSelfDependentTerms(TGeoObjListe& D);

// What the clean-up of the refused objects faulty drops, in list order: each of them, and then
// every object whose terms name one that falls or that hangs on one as a child (plain points stay,
// as free points), until nothing more falls. Every term owner is asked what its terms name
// (ITermOwner::CollectNamedObjects), also one that compiles its term only in AfterLoading, as a
// function graph and an exercise check do. Linear in the objects and their links.
[[nodiscard]] std::vector<TGeoObj*> ObjectsFallingWith(TGeoObjListe& D, const std::vector<TGeoObj*>& faulty);

} // namespace planora
