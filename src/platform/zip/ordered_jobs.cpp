#include "platform/zip/ordered_jobs.h"

#include "platform/io/parallel_jobs.h"

#include <algorithm>

namespace vz::zip {

OrderedJobs::OrderedJobs(std::size_t count, std::size_t ahead, std::function<void(std::size_t)> job)
    : ahead_(std::max<std::size_t>(ahead, 1)), job_(std::move(job)), done_(count, false)
{
    runner_.emplace([this, count] { io::runInParallel(count, [this](std::size_t i) { run(i); }); });
}

OrderedJobs::~OrderedJobs()
{
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    runner_->join();
}

void OrderedJobs::run(std::size_t index)
{
    {
        std::unique_lock<std::mutex> hold(mutex_);
        changed_.wait(hold, [&] { return stopping_ || index < taken_ + ahead_; });
        if (stopping_)
            return;
    }
    try {
        job_(index);
    } catch (...) {
        // The job's result stays as the caller set it before: not done.
    }
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        done_[index] = true;
    }
    changed_.notify_all();
}

void OrderedJobs::take(std::size_t index)
{
    std::unique_lock<std::mutex> hold(mutex_);
    taken_ = std::max(taken_, index);
    changed_.notify_all();
    changed_.wait(hold, [&] { return bool(done_[index]); });
    taken_ = std::max(taken_, index + 1);
    changed_.notify_all();
}

} // namespace vz::zip
