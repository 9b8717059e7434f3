#pragma once
// What no term may be: higher than the walks over its tree can recurse, or dependent on itself
// (except a graph that calls itself where the settings allow it, whose evaluation is bounded below).
#include "math/TermNode.h"

#include <cstdint>

namespace planora {

// Highest term tree that exists: the parser refuses a text whose tree would be higher, a derivative
// beyond it is not made and the legacy records stop at it. The walks over a tree (print, evaluate,
// derive, copy, compile to the program, search) recurse once per level, and a chain of 50,000
// summands is 50,000 levels. Terms typed or generated stay far below (a polynomial of degree 200 is
// about 200 levels). At this height the deepest walks (compiling with its print, printing) use about
// 340 KB of stack in the optimised build, a twentieth of the main thread's 8 MB, which leaves room for
// the two to four times larger frames of the sanitizer and fuzz builds. Nested terms of if( ) and
// conditions count along.
inline constexpr int MaxTermHeight = 1000;

// One evaluation's user-function calls: a graph's term that calls a graph (itself, where the settings
// allow recursion) nests an evaluation per call, each a few stack frames (about 430 bytes in the
// optimised build) besides the walk over its terms (about 48 bytes per tree level). Three bounds keep
// every evaluation to an end and within the stack, whatever a file asks for: calls nested in each
// other, tree levels walked inside them, and calls in all (each costs about 0.3 microseconds, so an
// evaluation stays within a few milliseconds, however often a term calls itself per step; what an
// update evaluates in all is bounded below). At the bounds the nesting takes about 0.9 MB of stack,
// which leaves room for the larger frames of the sanitizer and fuzz builds and for the caller's own
// stack. A recursion a teacher types (a factorial, a sequence to 100, Fibonacci numbers to 18) stays
// within; beyond a bound the value at that point is an arithmetic fault of the evaluation, as for an
// overflow.
inline constexpr int MaxUserFunctionDepth = 1000;
inline constexpr int MaxNestedTermLevels = 20000;
inline constexpr int MaxUserFunctionCalls = 10000;

// One update's work, whatever the drawing: an object evaluates its terms thousands of times per
// update (a graph's samples, an integral, a sum's intervals, a value table's rows), and a call of a
// self-calling graph may cost a thousand bounded evaluations of its own, so the bounds per value
// alone leave an update of a small file minutes long. So every update (a file's first one, a drag
// step, a changed setting or term, a value table's refresh, an export's, with the paint that
// shows it) charges each term evaluation what it costs, TermWork: units of work by the kind of
// each node, weighed in TermWeights.h so that one budget of MaxUpdateUnits takes about the same
// time whatever the terms are made of, and the update with its samples, areas and paint ends
// within about a second. The branch terms of if( ) count on their own: only the branch taken is
// charged. A teacher's drawing stays far below: a graph takes at most 16,000 samples, an integral
// area a few thousand evaluations, a sum of 256 intervals ten per pixel it spans, a value table one
// per row. Beyond the bound every further evaluation of the update is an arithmetic fault, as
// beyond a bound per value: the object draws where it has values, and the user is told which
// objects were cut (after reading a file in a warning, after a drag or a change in the status
// line).
// The fuzz build is unoptimised and sanitized, some thirty times slower: there an update is
// bounded to about the same time, a hundredth of the units, so that an input whose updates all
// run to the bound still ends within a second and the fuzzer goes on searching.
#ifdef PLANORA_FUZZ_BUILD
inline constexpr std::int64_t MaxUpdateUnits = 8000000;
#else
inline constexpr std::int64_t MaxUpdateUnits = 800000000;
#endif

// A derivative (a graph keeps its own for f'( ) and tangents) holds at most this many copied
// nodes per node of its term and DerivativeNodesFree more (about two megabytes); the rules copy an
// inner term once per function or factor around it, so a chain of nested functions or of factors
// would otherwise derive to a tree that grows with the square of its height (200 chains of 30
// nested functions, a term of 6,400 nodes, to 90,000 copies). A term a teacher types, and a product
// of 160 factors, stay within; beyond the bound no derivative is made, as for a term that cannot be
// derived.
inline constexpr std::int64_t DerivativeNodesPerNode = 4;
inline constexpr std::int64_t DerivativeNodesFree = 32768;

// A lower or upper sum finds each interval's extreme value on steps of a tenth of a pixel; all its
// intervals together evaluate at most this many points (each at least its two ends), so a sum far
// wider than the window, or of 64,000 intervals, stays within a million evaluations.
inline constexpr double MaxSumSteps = 1e6;

// Levels of the tree below node (a leaf is 1, nil 0), nested terms of if( ) and comparisons counted
// along. It keeps its own stack and stops above limit, returning limit + 1.
[[nodiscard]] int TermTreeHeight(const TKnoten* node, int limit = MaxTermHeight);
// Nodes of the tree below node, nested terms of if( ) and comparisons counted along; at least 1.
[[nodiscard]] std::int64_t TermNodeCount(const TKnoten* node);
// The units of one node of the token's kind (TermWeights.h), run by the compiled program or walked.
[[nodiscard]] int NodeWork(std::uint8_t token, bool compiled) noexcept;
// What one evaluation of the tree below node charges to the update's work: the part per
// evaluation and the units of each node, nested terms counted along, the branch terms of if( ) left
// out (the branch taken charges its own as it runs).
[[nodiscard]] std::int64_t TermWork(const TKnoten* node, bool compiled);

// Message of a term that names its own object or one that depends on it.
inline constexpr int RS_CircularLink = 64481;

} // namespace planora
