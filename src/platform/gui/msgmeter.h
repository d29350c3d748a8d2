#pragma once
// The progress box (MSGMETER): a text, a meter and "&Cancel". The action runs
// at once with the meter, the text control, the box and the cancel flag (set
// by "&Cancel", Esc or the close box); the box closes when the action returns.
// Under a BoxScript the box is built but not shown, and the action still runs.
#include <QString>
#include <functional>

namespace vz::gui {

class TDialog;
class TMeter;
class TSay;

using MeterAction = std::function<void(TMeter& meter, TSay& text, TDialog& box, bool& cancel)>;

void MSGMETER(const MeterAction& action, const QString& text, const QString& title = {});

// The same box without "&Cancel", for work that never stops midway: Esc and
// the close box do nothing while the action runs, and its cancel flag stays
// false.
void progressBox(const MeterAction& action, const QString& text, const QString& title = {});

} // namespace vz::gui
