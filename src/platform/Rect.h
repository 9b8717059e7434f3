#pragma once
// Integer points and rectangles as the drawing code and the files count them: a TRect has
// exclusive right and bottom edges (width = Right - Left), unlike QRect.
#include <algorithm>

namespace planora {

// Constructors (not only aggregates) so that TPoint(x, y) compiles with every compiler we build
// with, including the clang of the fuzz build.
struct TPoint {
    int x = 0;
    int y = 0;
    constexpr TPoint() = default;
    constexpr TPoint(int x_, int y_) : x(x_), y(y_) {}
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr TRect() = default;
    constexpr TRect(int left, int top, int right, int bottom)
        : Left(left), Top(top), Right(right), Bottom(bottom) {}

    [[nodiscard]] constexpr int Width() const { return Right - Left; }
    [[nodiscard]] constexpr int Height() const { return Bottom - Top; }
    [[nodiscard]] constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // Inclusive left/top, exclusive right/bottom.
    [[nodiscard]] constexpr bool Contains(int x, int y) const
    {
        return x >= Left && x < Right && y >= Top && y < Bottom;
    }
    [[nodiscard]] constexpr bool Contains(TPoint p) const { return Contains(p.x, p.y); }
    // The common part; an empty rectangle (all zero) when they do not overlap.
    [[nodiscard]] constexpr TRect Intersected(const TRect& o) const
    {
        TRect r{std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right),
                std::min(Bottom, o.Bottom)};
        return r.IsEmpty() ? TRect{} : r;
    }
    friend bool operator==(const TRect&, const TRect&) = default;
};

[[nodiscard]] constexpr TRect MakeRect(int left, int top, int right, int bottom)
{
    return TRect{left, top, right, bottom};
}

} // namespace planora
