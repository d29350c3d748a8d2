#pragma once
// The meter of a period close or restore: the entries passed so far out of
// those the run will pass. The meter is told only when its whole percentage
// changes, so even a run of 100,000 entries redraws it about a hundred times
// and the moves keep their pace.
#include "data/progress.h"

#include <cstdint>

namespace vz::data {

class MoveMeter {
public:
    MoveMeter(Progress& progress, std::uint32_t total);
    // One more entry passed (moved, or left in place because it was locked).
    void passed();
    // The run is over: the meter stands at the total.
    void finish();

private:
    void show();
    Progress& progress_;
    std::uint32_t total_;
    std::uint32_t count_ = 0;
    std::uint32_t shownShare_ = 0;
};

} // namespace vz::data
