#pragma once
// The kit's layout unit for dialogs given in small pixel sizes: two screen
// pixels each, so that fields and labels in today's fonts show their text
// whole. Positions are row, column, width and height in units.
#include <QWidget>

namespace vz::gui {

inline constexpr int kLayoutUnit = 2;

// A date field ("dd/mm/yyyy") is 35 units wide, a few more than the forms
// give it, so that its last digit shows whole.
inline constexpr int kDateFieldUnits = 35;

inline void placeInUnits(QWidget& widget, int row, int column, int width, int height)
{
    widget.setGeometry(column * kLayoutUnit, row * kLayoutUnit, width * kLayoutUnit, height * kLayoutUnit);
}

} // namespace vz::gui
