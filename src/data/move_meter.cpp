/*
 * Counts entries passed against a fixed total and tells Progress only when the whole percentage
 * changes; finish forces the final position.
 */
#include "data/move_meter.h"

#include <algorithm>

namespace vz::data {

MoveMeter::MoveMeter(Progress& progress, std::uint32_t total) : progress_(progress), total_(total)
{
    progress_.setTotal(static_cast<int>(total_));
    progress_.setPosition(0);
}

void MoveMeter::passed()
{
    count_ = std::min(count_ + 1, total_);
    // A zero total gives 100 at once; the 64-bit product keeps count times 100 from overflowing.
    const std::uint32_t share = total_ == 0 ? 100 : static_cast<std::uint32_t>(std::uint64_t{count_} * 100 / total_);
    if (share != shownShare_) {
        shownShare_ = share;
        show();
    }
}

void MoveMeter::finish()
{
    count_ = total_;
    shownShare_ = 100;
    show();
}

void MoveMeter::show()
{
    progress_.setPosition(static_cast<int>(count_));
}

} // namespace vz::data
