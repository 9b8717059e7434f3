#pragma once
// Colours as the model and the files keep them: 0x00BBGGRR integers (red in the low byte). System
// colours (high byte 0x80, index in the low byte) stand for user-interface colours and are turned
// into RGB by ColorToRGB before any arithmetic. Conversion to QColor happens only at the canvas.
#include <QColor>
#include <cstdint>

namespace planora {

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
// The "no colour" value of the platform.
inline constexpr TColor clNone = 0x1FFFFFFF;
// System colours: 0x80000000 | index.
inline constexpr TColor clSystemColor = 0x80000000;
inline constexpr TColor clWindow = 0x80000005;
inline constexpr TColor clWindowText = 0x80000008;
inline constexpr TColor clBtnFace = 0x8000000F;

[[nodiscard]] constexpr TColor RGBColor(int r, int g, int b)
{
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}
[[nodiscard]] constexpr int GetRValue(TColor c) { return int(c & 0xFF); }
[[nodiscard]] constexpr int GetGValue(TColor c) { return int((c >> 8) & 0xFF); }
[[nodiscard]] constexpr int GetBValue(TColor c) { return int((c >> 16) & 0xFF); }

// System colours become the RGB value of a fixed light theme; other values keep their low 24 bits.
[[nodiscard]] TColor ColorToRGB(TColor c);
[[nodiscard]] QColor ToQColor(TColor c);
[[nodiscard]] TColor FromQColor(const QColor& c);

} // namespace planora
