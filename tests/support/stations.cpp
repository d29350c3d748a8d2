/*
 * Forks one child process per station, and each child blocks on a shared start pipe before it runs
 * `work`. The parent keeps one output pipe per child, closes the start pipe to release them all
 * together, then reads each child's line in station order and reaps that child.
 */
#include "support/stations.h"

#include <sys/wait.h>
#include <unistd.h>

namespace vz::test {

namespace {

bool readByte(int fd)
{
    char byte = 0;
    return ::read(fd, &byte, 1) == 1;
}

void writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

std::string readAll(int fd)
{
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

} // namespace

std::vector<std::string> runStations(int count, const std::function<std::string(int station)>& work)
{
    int start[2];
    if (::pipe(start) != 0)
        return {};
    std::vector<pid_t> children;
    std::vector<int> outputs;
    for (int station = 0; station < count; ++station) {
        int output[2];
        // If a pipe cannot be made, only the stations forked so far run and are returned.
        if (::pipe(output) != 0)
            break;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(start[1]);
            ::close(output[0]);
            // The read returns at end of file only once every write end is closed, which is why
            // each child first closes its own copy of start[1].
            readByte(start[0]); // every station waits for the same signal
            std::string line;
            try {
                line = work(station);
            } catch (...) {
                // A throwing station sends an empty line.
                line.clear();
            }
            writeAll(output[1], line);
            ::_exit(0);
        }
        ::close(output[1]);
        children.push_back(child);
        outputs.push_back(output[0]);
    }
    ::close(start[0]);
    // Closing the write end wakes every station at once.
    ::close(start[1]);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Reads until this child exits and its write end closes.
        lines.push_back(readAll(outputs[i]));
        ::close(outputs[i]);
        ::waitpid(children[i], nullptr, 0);
    }
    return lines;
}

} // namespace vz::test
