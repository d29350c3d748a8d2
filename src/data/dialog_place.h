#pragma once
// Positions of the data features' dialogs in the kit's layout units (row,
// column, width, height), two pixels each.
#include <QWidget>

namespace vz::data {

inline void placeInUnits(QWidget& widget, int row, int column, int width, int height)
{
    constexpr int kUnit = 2;
    widget.setGeometry(column * kUnit, row * kUnit, width * kUnit, height * kUnit);
}

} // namespace vz::data
