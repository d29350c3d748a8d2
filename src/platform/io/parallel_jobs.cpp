/*
 * Spreads the job indices over worker threads and the calling thread. Each thread takes the next
 * index from a shared atomic counter, failures are gathered under a mutex, and the first one is
 * rethrown after every thread is joined.
 */
#include "platform/io/parallel_jobs.h"

#include "platform/os/worker_thread.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vz::io {

void runInParallel(std::size_t count, const std::function<void(std::size_t)>& job)
{
    // With count 3 on 8 cores, three threads run: two workers plus the caller. With count 0 or 1,
    // or a single core, the jobs run in order on the caller.
    const std::size_t threads = std::min<std::size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
    if (threads <= 1) {
        for (std::size_t i = 0; i < count; ++i)
            job(i);
        return;
    }
    std::atomic<std::size_t> nextJob{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto work = [&] {
        // fetch_add gives each index to exactly one thread.
        for (std::size_t i; (i = nextJob.fetch_add(1)) < count;) {
            try {
                job(i);
            } catch (...) {
                const std::lock_guard<std::mutex> hold(failureMutex);
                // Only the first exception is kept; later ones are dropped, and the remaining jobs
                // still run.
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    std::vector<std::unique_ptr<os::WorkerThread>> pool;
    for (std::size_t t = 1; t < threads; ++t)
        pool.push_back(std::make_unique<os::WorkerThread>(work));
    work();
    // The workers are joined before any rethrow, since `work` refers to this frame's counter,
    // mutex and failure.
    for (auto& t : pool)
        t->join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace vz::io
