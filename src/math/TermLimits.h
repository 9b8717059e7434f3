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
// step, a changed setting or term, a value table's refresh, an export's, a paint) charges each
// term evaluation, one unit per 64 nodes of its term begun (a user-function call is the called
// graph's evaluation, and the branch terms of if( ) count on their own: a call of the usual
// self-calling graph costs two units). An update has 6,000,000 units; the dearest of them (a call of
// a self-calling graph, a term with objects walked node by node) take 0.15 to 0.3 microseconds, so
// an update's evaluations end within one or two seconds. A teacher's drawing stays far below: a
// graph takes at most 16,000 samples, an integral area a few thousand evaluations, a sum of 256
// intervals ten per pixel it spans, a value table one per row, and a graph of a sequence to 100 or
// a factorial over [0, 100] about a million units. Beyond the bound every further evaluation of
// the update is an arithmetic fault, as beyond a bound per value: the object draws where it has
// values, and the user is told which objects were cut (after reading a file in a warning, after a
// drag or a change in the status line).
inline constexpr std::int64_t MaxUpdateWork = 6000000;
inline constexpr int NodesPerWorkUnit = 64;

// A lower or upper sum finds each interval's extreme value on steps of a tenth of a pixel; all its
// intervals together evaluate at most this many points (each at least its two ends), so a sum far
// wider than the window, or of 64,000 intervals, stays within a million evaluations.
inline constexpr double MaxSumSteps = 1e6;

// Levels of the tree below node (a leaf is 1, nil 0), nested terms of if( ) and comparisons counted
// along. It keeps its own stack and stops above limit, returning limit + 1.
[[nodiscard]] int TermTreeHeight(const TKnoten* node, int limit = MaxTermHeight);
// Nodes of the tree below node, nested terms of if( ) and comparisons counted along; at least 1.
[[nodiscard]] std::int64_t TermNodeCount(const TKnoten* node);

// Message of a term that names its own object or one that depends on it.
inline constexpr int RS_CircularLink = 64481;

} // namespace planora
