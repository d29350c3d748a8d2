#pragma once
// Jobs run on the machine's cores in the background while the caller takes
// their results in order. A job starts only while fewer than `ahead` jobs
// past the last one taken have started, so what finished jobs hold for the
// caller stays bounded.
#include "platform/os/worker_thread.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace vz::zip {

class OrderedJobs {
public:
    // A job records its result where the caller reads it; one that throws
    // leaves that result as it was (the caller's "not done").
    OrderedJobs(std::size_t count, std::size_t ahead, std::function<void(std::size_t)> job);
    // Jobs not yet started are dropped; running ones end first.
    ~OrderedJobs();
    OrderedJobs(const OrderedJobs&) = delete;
    OrderedJobs& operator=(const OrderedJobs&) = delete;

    // Waits until job `index` has run, and lets the jobs after it start.
    void take(std::size_t index);

private:
    void run(std::size_t index);

    const std::size_t ahead_;
    const std::function<void(std::size_t)> job_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<bool> done_;
    std::size_t taken_ = 0; // jobs below this one were taken
    bool stopping_ = false;
    std::optional<os::WorkerThread> runner_;
};

} // namespace vz::zip
