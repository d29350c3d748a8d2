/*
 * Keeps a chain of running loops, each scope saving the one it hides and restoring it when it
 * ends, plus one held failure that ends the innermost loop until rethrowHeldFailure throws it.
 */
#include "platform/gui/held_failure.h"

#include <QEventLoop>

namespace vz::gui {

namespace {

// The GUI runs on one thread.
QEventLoop* innermost = nullptr;
std::exception_ptr held;

} // namespace

HeldFailureScope::HeldFailureScope(QEventLoop& loop) : outer_(innermost) { innermost = &loop; }

HeldFailureScope::~HeldFailureScope() { innermost = outer_; }

void holdFailure(std::exception_ptr failure)
{
    if (!innermost)
        std::rethrow_exception(failure);
    // A later failure arriving before the first is thrown again is dropped, and the loop is not
    // exited a second time.
    if (held)
        return;
    held = std::move(failure);
    innermost->exit(1);
}

void rethrowHeldFailure()
{
    if (held)
        std::rethrow_exception(std::exchange(held, nullptr));
}

} // namespace vz::gui
