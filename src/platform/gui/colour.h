#pragma once
// Colours as the screens give them: a 32-bit value with red in the low byte,
// then green, then blue.
#include <QColor>
#include <cstdint>

namespace vz::gui {

using Colour = std::uint32_t;

constexpr Colour NRGB(int red, int green, int blue)
{
    return static_cast<Colour>(red & 0xFF) | static_cast<Colour>(green & 0xFF) << 8 |
           static_cast<Colour>(blue & 0xFF) << 16;
}

inline QColor toQColor(Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
inline Colour fromQColor(const QColor& c) { return NRGB(c.red(), c.green(), c.blue()); }

constexpr Colour kBlack = NRGB(0, 0, 0);
constexpr Colour kWhite = NRGB(255, 255, 255);
constexpr Colour kTeal = NRGB(0, 128, 128);

} // namespace vz::gui
