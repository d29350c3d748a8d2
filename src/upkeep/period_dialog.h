#pragma once
// The dialog of the period close and restore: "Período de" and "Até", two
// dates that must be filled, "&Ok" and "&Cancela".
#include "platform/text/date.h"

namespace vz::upkeep {

enum class PeriodDialog { Close, Restore };

// Shows the dialog over the dates; true when Ok closed it with both filled.
bool askPeriod(PeriodDialog kind, text::Date& data1, text::Date& data2);

} // namespace vz::upkeep
