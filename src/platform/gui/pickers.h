#pragma once
// File-open and folder pickers; empty when cancelled. Scripted by BoxScript.
#include <QString>

namespace vz::gui {

// mask as "Zip files (*.zip)"; the current folder stays as it was.
QString CGETFILE(const QString& mask, const QString& title);
QString CGETDIR32(const QString& title, const QString& startFolder = {});

} // namespace vz::gui
