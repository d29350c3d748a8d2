/*
 * Claims and writes the numbered crash logs of the working folder using only open, write and
 * readlink over caller buffers. claimCrashLog hands its open descriptor to writeFully; when it
 * fails, the errno its last open left is what folderRefusalReason turns into words, shown beside
 * the path from workingFolderName.
 */
#include "crash/crash_log_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vz::crash {

int claimCrashLog(char (&name)[kCrashLogNameSize])
{
    constexpr char kPattern[kCrashLogNameSize] = "Err_0000.Log";
    for (int n = 1; n <= kCrashLogCount; ++n) {
        for (std::size_t i = 0; i < kCrashLogNameSize; ++i)
            name[i] = kPattern[i];
        int rest = n;
        // The four digit places are filled from the least significant up: n = 42 gives
        // Err_0042.Log; the pattern copy above clears the previous attempt's digits.
        for (int digit = 7; digit >= 4; --digit) {
            name[digit] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        const int file = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (file >= 0)
            return file;
        // Only an existing name moves on to the next number; any other refusal ends the search at
        // once and leaves its errno for the caller.
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

void writeFully(int file, const char* text, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(file, text, size);
        // A partial write resumes with the rest of the text; zero or an error gives up.
        if (written <= 0)
            return;
        text += written;
        size -= static_cast<std::size_t>(written);
    }
}

const char* folderRefusalReason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return "sem permissão de gravação";
    case EROFS:
        return "a pasta é somente para leitura";
    case ENOSPC:
    case EDQUOT:
        return "não há espaço livre no disco";
    case ENOENT:
        return "a pasta não existe";
    default:
        return "a pasta recusou o arquivo";
    }
}

std::size_t workingFolderName(char* out, std::size_t size)
{
    const ssize_t length = readlink("/proc/self/cwd", out, size);
    // readlink writes no terminating zero, and a length that fills the buffer may have been cut
    // short, so it counts as unknown.
    if (length <= 0 || static_cast<std::size_t>(length) >= size)
        return 0;
    // The system marks a folder removed while it was the working folder.
    constexpr char kRemoved[] = " (deleted)";
    constexpr std::size_t kRemovedLength = sizeof kRemoved - 1;
    auto used = static_cast<std::size_t>(length);
    if (used > kRemovedLength && std::memcmp(out + used - kRemovedLength, kRemoved, kRemovedLength) == 0)
        used -= kRemovedLength;
    return used;
}

} // namespace vz::crash
