/*
 * Runs the archive work inside the upkeep progress dialog with no Cancel button, and hands the
 * work a step that sets the text and turns a 1-based item position into a meter out of 100.
 */
#include "backup/meter_progress.h"

#include "upkeep/progress_box.h"

namespace vz::backup {

void runWithMeter(const QString& title, int count, const std::function<void(const MeterStep&)>& work)
{
    upkeep::runInMeter(
        QString(), title,
        [&](data::Progress& progress) {
            progress.setTotal(100);
            progress.setPosition(0);
            work([&](const QString& text, int position) {
                progress.setText(text);
                // Integer scaling: item 3 of 8 shows 37, and a count of zero or less leaves the
                // meter at 0 rather than dividing by it.
                progress.setPosition(count > 0 ? position * 100 / count : 0);
            });
        },
        upkeep::CancelButton::None);
}

} // namespace vz::backup
