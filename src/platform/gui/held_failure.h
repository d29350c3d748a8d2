#pragma once
// Work started by an event (a button's action, a field's check, a browse
// reading its rows) may fail with an exception. Letting it cross Qt's event
// dispatch leaves the dialog machinery broken, so the event's handler holds it
// here instead: the innermost running dialog or window loop is ended, and its
// Activate throws the failure again once the loop has returned, so it reaches
// the code that opened the dialog as if it had been thrown there.
#include <exception>
#include <utility>

class QEventLoop;

namespace vz::gui {

// Marks a loop as the one a held failure ends, for as long as it runs.
class HeldFailureScope {
public:
    explicit HeldFailureScope(QEventLoop& loop);
    ~HeldFailureScope();
    HeldFailureScope(const HeldFailureScope&) = delete;
    HeldFailureScope& operator=(const HeldFailureScope&) = delete;

private:
    QEventLoop* outer_;
};

// Holds the failure and ends the innermost loop; only the first failure is
// kept until it is thrown again. With no loop running (work called directly,
// outside any dialog) it is thrown again at once.
void holdFailure(std::exception_ptr failure);
// Throws the held failure, if any, and forgets it.
void rethrowHeldFailure();

// Runs an event's work; a failure is held. `fallback` is the result then.
template <class Work>
void guarded(Work&& work)
{
    try {
        std::forward<Work>(work)();
    } catch (...) {
        holdFailure(std::current_exception());
    }
}

template <class Result, class Work>
Result guarded(Result fallback, Work&& work)
{
    try {
        return std::forward<Work>(work)();
    } catch (...) {
        holdFailure(std::current_exception());
        return fallback;
    }
}

} // namespace vz::gui
