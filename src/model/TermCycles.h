#pragma once
// Terms that depend on themselves, found in a drawing just read.
namespace planora {

class TGeoObjListe;

// Readers, before the buggy-term clean-up: every term that names its own object, or an object that
// depends on it through parents or through the objects other terms name (not yet registered as
// parents), becomes a faulty term with the message of a circular link, so that the clean-up drops
// it like a term that does not compile. Function graphs may call themselves (recursion is an option
// their own edit checks) and affinities judge their own terms (one naming a dependent leaves the
// mapping invalid): both are left alone. Linear in the objects and their links; the number of terms
// refused.
int RefuseSelfDependentTerms(TGeoObjListe& D);

} // namespace planora
