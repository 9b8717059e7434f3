#pragma once
// What no term may be: higher than the walks over its tree can recurse, or dependent on itself.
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

// Levels of the tree below node (a leaf is 1, nil 0), nested terms of if( ) and comparisons counted
// along. It keeps its own stack and stops above limit, returning limit + 1.
[[nodiscard]] int TermTreeHeight(const TKnoten* node, int limit = MaxTermHeight);

// Message of a term that names its own object or one that depends on it.
inline constexpr int RS_CircularLink = 64481;

} // namespace planora
