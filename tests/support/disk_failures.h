#pragma once
// Running a write path on a failing disk (failing_file_system.h): once to
// count its file calls of a fault's kinds, then once per call with that call
// failing.
#include "platform/io/failing_file_system.h"
#include "platform/io/file_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace vz::test {

// A read that comes short may be made again by its reader and pass unseen, so
// long as what was read is right.
inline bool mayPassUnseen(const io::DiskFault& fault)
{
    return fault.calls == io::kReadingCalls && fault.fault.shortCount;
}

// The calls of the fault's kinds `work` makes when nothing fails.
inline long callsOf(const io::DiskFault& fault, const std::function<void()>& work)
{
    io::FailingFileSystem counting;
    const io::ScopedFileSystem scope(counting);
    counting.arm(fault.calls, -1, {});
    work();
    return counting.counted();
}

// Runs `work` with its nth call failing; what it answered.
inline bool withFailure(const io::DiskFault& fault, long nth, const std::function<bool()>& work)
{
    io::FailingFileSystem disk;
    const io::ScopedFileSystem scope(disk);
    disk.arm(fault.calls, nth, fault.fault);
    const bool done = work();
    EXPECT_TRUE(disk.failed());
    return done;
}

// Runs `work` with its nth call failing; the file error it ended with, if any.
// `after` runs while the failing disk is still in place but well again (the
// program goes on, closing what is open).
inline std::optional<io::FileError> errorOf(const io::DiskFault& fault, long nth, const std::function<void()>& work,
                                            const std::function<void()>& after)
{
    io::FailingFileSystem disk;
    const io::ScopedFileSystem scope(disk);
    disk.arm(fault.calls, nth, fault.fault);
    std::optional<io::FileError> error;
    try {
        work();
    } catch (const io::FileError& e) {
        error = e;
    }
    EXPECT_TRUE(disk.failed());
    disk.arm(0, -1, {});
    after();
    return error;
}

} // namespace vz::test
