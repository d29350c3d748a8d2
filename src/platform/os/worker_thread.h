#pragma once
// The threads the program starts. Each runs on a signal stack of its own, so
// that a stack overflow in it still reaches the fatal-signal handler (a
// thread without one dies with nothing written). A failure that escapes the
// thread's work is not left to end the process from inside the thread: it is
// kept and thrown again by join(), on the thread that waits for the work.
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

namespace vz::os {

// An alternate signal stack for the calling thread, for as long as it lives.
class SignalStack {
public:
    SignalStack();
    ~SignalStack();
    SignalStack(const SignalStack&) = delete;
    SignalStack& operator=(const SignalStack&) = delete;

private:
    std::unique_ptr<char[]> memory_;
};

class WorkerThread {
public:
    explicit WorkerThread(std::function<void()> work);
    // Joins a thread nobody joined; a failure it kept then ends the program
    // through std::terminate on the waiting thread.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    WorkerThread(WorkerThread&&) = delete;

    // Waits for the work; throws its failure, if any, here.
    void join();
    // Whether the work has ended (join() then returns at once).
    bool finished() const;

private:
    std::exception_ptr failure_;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

} // namespace vz::os
