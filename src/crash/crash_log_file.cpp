#include "crash/crash_log_file.h"

#include <cerrno>
#include <fcntl.h>

namespace vz::shell {

int claimCrashLog(char (&name)[kCrashLogNameSize])
{
    constexpr char kPattern[kCrashLogNameSize] = "Err_0000.Log";
    for (int n = 1; n <= kCrashLogCount; ++n) {
        for (std::size_t i = 0; i < kCrashLogNameSize; ++i)
            name[i] = kPattern[i];
        int rest = n;
        for (int digit = 7; digit >= 4; --digit) {
            name[digit] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        const int file = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (file >= 0)
            return file;
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

} // namespace vz::shell
