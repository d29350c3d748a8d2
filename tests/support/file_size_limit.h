#pragma once
// Work run in a child process that may write no file past a size, as the
// system's file size limit allows: a longer write kills the child. Shows that
// a writer stops before a bound, without writing what lies past it.
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vz::test {

// True when the child ended and `work` answered true.
inline bool endsWithinFileSize(const std::function<bool()>& work, rlim_t bytes)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace vz::test
