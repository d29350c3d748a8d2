#pragma once
// The program's icon ("VORB"), drawn: the main window and the opening dialogs carry it.
#include <QIcon>

namespace vz::shell {

QIcon programIcon();

} // namespace vz::shell
