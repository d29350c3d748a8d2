/*
 * Runs work in a forked child whose file changes are capped by io::setWriteBudget, and sends its
 * long result back through a pipe. The parent returns that value only when the child exited
 * normally and the full value arrived; otherwise it returns -1.
 */
#include "kill_helper.h"

#include "platform/io/write_budget.h"

#include <sys/wait.h>
#include <unistd.h>

namespace vz::data::test {

long inChild(long budget, const std::function<long()>& work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        io::setWriteBudget(budget);
        const long result = work();
        (void)!::write(channel[1], &result, sizeof result);
        ::_exit(0);
    }
    ::close(channel[1]);
    long result = -1;
    const bool reported = ::read(channel[0], &result, sizeof result) == sizeof result;
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return reported && WIFEXITED(status) ? result : -1;
}

} // namespace vz::data::test
