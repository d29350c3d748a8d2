#include "platform/os/worker_thread.h"

#include <csignal>
#include <utility>

namespace vz::os {

namespace {
// Room for the fatal-signal handler, which writes the log from it.
constexpr std::size_t kSignalStackSize = 64 * 1024;
} // namespace

SignalStack::SignalStack() : memory_(std::make_unique_for_overwrite<char[]>(kSignalStackSize))
{
    stack_t stack{};
    stack.ss_sp = memory_.get();
    stack.ss_size = kSignalStackSize;
    sigaltstack(&stack, nullptr);
}

SignalStack::~SignalStack()
{
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
}

WorkerThread::WorkerThread(std::function<void()> work)
    : thread_([this, work = std::move(work)] {
          const SignalStack onItsOwnStack;
          try {
              work();
          } catch (...) {
              failure_ = std::current_exception();
          }
          finished_ = true;
      })
{
}

WorkerThread::~WorkerThread()
{
    // A failure thrown out of this destructor goes to std::terminate, and so
    // to the crash handler, on the waiting thread.
    if (thread_.joinable())
        join();
}

void WorkerThread::join()
{
    thread_.join();
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

bool WorkerThread::finished() const { return finished_; }

} // namespace vz::os
