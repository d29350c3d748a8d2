#pragma once
// The call-stack lines of a fatal signal. The signal handler may not read
// debug information (that allocates and takes locks), so it starts the
// program's own file again as a fresh process, which reads the crashed
// process's maps and debug information, names each level as the exception
// path does and hands the lines back through a pipe. The handler calls only
// pipe, _Fork, execve, poll, read, waitpid and kill, all safe in a signal
// handler; a fresh process is untouched by whatever broke this one.
#include <cstddef>

namespace vz::crash {

// Reads, while it is safe, what the handler needs later.
void prepareSignalStackLevels();

// Writes the levels of `frames` to `file`: frames[0] is the instruction the
// signal stopped, the others return addresses. A level the new process could
// not name, or every level when it did not answer in time, is written as the
// program file + offset, which addr2line turns into a line.
void writeSignalStackLevels(int file, void* const* frames, int count);

} // namespace vz::crash
