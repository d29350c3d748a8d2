#pragma once
// Running a write path on a failing disk (failing_file_system.h): once to
// count its file calls of a fault's kinds, then once per call with that call
// failing.
#include "platform/io/failing_file_system.h"
#include "platform/io/file_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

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

// Each fault of diskFaults() at each call of its kinds that `work` makes: a
// sound run after `prepare` counts the calls, then each call in turn fails in
// a run of its own after `prepare`, which must report it (unless the fault may
// pass unseen); `after` runs as in errorOf, then `check` looks at what is left,
// given the error the run ended with.
inline void failEachCall(const std::function<void()>& prepare, const std::function<void()>& work,
                         const std::function<void()>& after,
                         const std::function<void(const std::optional<io::FileError>&)>& check)
{
    for (const io::DiskFault& fault : io::diskFaults()) {
        SCOPED_TRACE(fault.name);
        prepare();
        const long calls = callsOf(fault, [&] {
            work();
            after();
        });
        ASSERT_GT(calls, 0);
        for (long nth = 0; nth < calls; ++nth) {
            SCOPED_TRACE("call " + std::to_string(nth) + " of " + std::to_string(calls));
            prepare();
            const std::optional<io::FileError> error = errorOf(fault, nth, work, after);
            EXPECT_TRUE(error || mayPassUnseen(fault)) << "the failure was not reported";
            check(error);
        }
    }
}

} // namespace vz::test
