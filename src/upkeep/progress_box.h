#pragma once
// The GUI kit's progress dialog (MSGMETER) as the Progress of a table routine:
// the routine runs at once inside the dialog, which closes when it returns or
// throws; what it throws comes out of runInMeter once the dialog is closed.
// What the routine tells the operator is shown at once, over the dialog.
#include "data/progress.h"

#include <QString>

#include <functional>

namespace vz::upkeep {

// Whether the box offers the kit's "&Cancel": the table checks and rebuilds
// show it (it has no effect on them); work that never stops midway has none.
enum class CancelButton { Shown, None };

void runInMeter(const QString& text, const QString& title, const std::function<void(data::Progress&)>& work,
                CancelButton cancel = CancelButton::Shown);

} // namespace vz::upkeep
