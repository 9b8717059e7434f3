#pragma once
// What a function graph's sample costs an update besides the evaluation of its term, in the units
// of the update's work budget (math/TermLimits.h): the refinement's step and bend tests, the list
// the sample joins, its screen point and its share of the name's place. Profiled over the first
// update of 4,000 graphs x(Pk)*sin(x)+y(P1) at 1200 x 900 pixels, this is about 38 % of the
// update's time, some 95 ns a sample, where the evaluation's units stand for about 140 ns: a
// sample charges this much more, so that a drawing of many graphs is cut when its samples, not
// only its evaluations, fill the budget.
namespace planora {

inline constexpr int WorkPerGraphSample = 128;

} // namespace planora
