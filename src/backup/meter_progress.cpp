#include "backup/meter_progress.h"

#include "data/progress_box.h"

namespace vz::backup {

void runWithMeter(const QString& title, int count, const std::function<void(const MeterStep&)>& work)
{
    data::runInMeter(
        QString(), title,
        [&](data::Progress& progress) {
            progress.setTotal(100);
            progress.setPosition(0);
            work([&](const QString& text, int position) {
                progress.setText(text);
                progress.setPosition(count > 0 ? position * 100 / count : 0);
            });
        },
        data::CancelButton::None);
}

} // namespace vz::backup
