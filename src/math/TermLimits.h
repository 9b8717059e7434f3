#pragma once
// What no term may be: higher than the walks over its tree can recurse, or dependent on itself
// (except a graph that calls itself where the settings allow it, whose evaluation is bounded below).
#include "math/TermNode.h"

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
// other, tree levels walked inside them, and calls in all (each costs 0.5 to 1 microsecond, so an
// evaluation stays within about 10 ms and a graph's paint within seconds, however often a term calls
// itself per step). At the bounds the nesting takes about 0.9 MB of stack, which leaves room for the
// larger frames of the sanitizer and fuzz builds and for the caller's own stack. A recursion a teacher
// types (a factorial, a sequence to 100, Fibonacci numbers to 18) stays within; beyond a bound the
// value at that point is an arithmetic fault of the evaluation, as for an overflow.
inline constexpr int MaxUserFunctionDepth = 1000;
inline constexpr int MaxNestedTermLevels = 20000;
inline constexpr int MaxUserFunctionCalls = 10000;

// Levels of the tree below node (a leaf is 1, nil 0), nested terms of if( ) and comparisons counted
// along. It keeps its own stack and stops above limit, returning limit + 1.
[[nodiscard]] int TermTreeHeight(const TKnoten* node, int limit = MaxTermHeight);

// Message of a term that names its own object or one that depends on it.
inline constexpr int RS_CircularLink = 64481;

} // namespace planora
