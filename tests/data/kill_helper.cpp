#include "kill_helper.h"

#include "platform/table/file_handle.h"

#include <sys/wait.h>
#include <unistd.h>

namespace vz::data::test {

long changesInChild(const std::function<void()>& work, long budget)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        table::setWriteBudget(budget);
        const long before = table::writesDone();
        work();
        const long changes = table::writesDone() - before;
        (void)!::write(channel[1], &changes, sizeof changes);
        ::_exit(0);
    }
    ::close(channel[1]);
    long changes = -1;
    const bool reported = ::read(channel[0], &changes, sizeof changes) == sizeof changes;
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return reported && WIFEXITED(status) ? changes : -1;
}

} // namespace vz::data::test
