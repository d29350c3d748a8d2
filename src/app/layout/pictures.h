#pragma once
// The pictures laid out in the data folder, drawn here: button tiles with a
// pictogram or a few letters, the opening picture, the selector backdrop and
// the report logo.
#include <QColor>
#include <QImage>
#include <QString>

namespace vz::app {

enum class Pictogram { Letters, Check, Cross, Magnifier, Power, Plus, Minus, Pencil, Eye, Printer, Funnel, Exit };

struct TileSpec {
    int width;
    int height;
    QColor colour;
    Pictogram pictogram;
    QString letters; // drawn when the pictogram is Letters
};

// A rounded coloured tile on white with its pictogram or letters in white.
QImage drawTile(const TileSpec& look);

// 281 by 200: the system's title over a ledger motif.
QImage drawOpeningPicture(const QString& title);
// The main window's backdrop with the system's title.
QImage drawSelectorPicture(const QString& title);

} // namespace vz::app
