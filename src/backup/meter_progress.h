#pragma once
// The progress dialog of the archive work: a text line, empty at first, and a
// meter out of 100 that stands at the share of the files or members done; no
// Cancel button, since the archive work runs to its end.
#include <QString>

#include <functional>

namespace vz::backup {

// Shows the text for the item at `position` (1-based) and moves the meter.
using MeterStep = std::function<void(const QString& text, int position)>;

void runWithMeter(const QString& title, int count, const std::function<void(const MeterStep&)>& work);

} // namespace vz::backup
