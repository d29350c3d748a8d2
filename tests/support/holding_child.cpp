/*
 * Forks a child that runs the action and sends one byte up a pipe (1 granted, 0 refused, 2
 * thrown), then blocks reading a second pipe. The parent keeps only that pipe's write end, so
 * closing it in release() ends the child, which the parent then reaps.
 */
#include "support/holding_child.h"

#include <sys/wait.h>
#include <unistd.h>

namespace vz::test {

HoldingChild::HoldingChild(const std::function<bool()>& action)
{
    int up[2], down[2];
    if (::pipe(up) != 0 || ::pipe(down) != 0)
        return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(up[0]);
        ::close(down[1]);
        char result = 0;
        try {
            result = action() ? 1 : 0;
        } catch (...) {
            result = 2;
        }
        (void)!::write(up[1], &result, 1);
        char go = 0;
        (void)!::read(down[0], &go, 1); // returns when the parent closes its end
        ::_exit(0); // no destructors: the parent's objects are not ours to close
    }
    ::close(up[1]);
    ::close(down[0]);
    toChild_ = down[1];
    char result = 0;
    // Blocks until the child answers; a child that dies without writing leaves granted_ false.
    if (::read(up[0], &result, 1) == 1)
        granted_ = result == 1;
    ::close(up[0]);
}

void HoldingChild::release()
{
    if (pid_ <= 0)
        return;
    ::close(toChild_);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

HoldingChild::~HoldingChild() { release(); }

bool inChild(const std::function<bool()>& action)
{
    HoldingChild child(action);
    const bool granted = child.granted();
    child.release();
    return granted;
}

} // namespace vz::test
