// The index file's bracket state machine, step by step: from a state reached
// by allowed steps, a step is allowed or refused as the contract in
// cdx_bracket.h says, and an allowed one leads to the state given.
#include "platform/table/cdx_bracket.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace vz::table {
namespace {

using State = CdxBracket::State;
using Step = CdxBracket::Step;
using enum CdxBracket::Step;

struct Case {
    OpenMode mode;
    std::vector<Step> path; // allowed steps from a new file's Closed state
    Step step;
    bool allowed;
    State after; // when allowed
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << (c.mode == OpenMode::Shared ? "shared:" : "exclusive:");
    for (Step s : c.path)
        *out << ' ' << CdxBracket::name(s);
    *out << " then " << CdxBracket::name(c.step);
}

constexpr auto S = OpenMode::Shared;
constexpr auto X = OpenMode::Exclusive;

// A shared file's write bracket, marked, and the header written.
const std::vector<Step> kWritten{LockWrite, BeginWrite, Mark, ClearMark};

const Case kCases[] = {
    // Brackets need their lock in shared use; exclusive use has no index lock.
    {S, {}, BeginRead, false, State::Closed},
    {S, {LockRead}, BeginRead, true, State::Reading},
    {S, {}, BeginWrite, false, State::Closed},
    {S, {LockRead}, BeginWrite, false, State::Closed},
    {S, {LockWrite}, BeginWrite, true, State::Writing},
    {S, {LockRead, BeginRead}, LockWrite, true, State::Reading},
    {S, {LockRead, BeginRead, LockWrite}, BeginWrite, true, State::Writing},
    {X, {}, LockRead, false, State::Closed},
    {X, {}, LockWrite, false, State::Closed},
    {X, {}, BeginRead, true, State::Reading},
    {X, {}, BeginWrite, true, State::Writing},
    {X, {}, Unlock, true, State::Closed},
    // The lock is released only once no bracket is open.
    {S, {LockRead, BeginRead}, Unlock, false, State::Reading},
    {S, {LockRead, BeginRead, EndRead}, Unlock, true, State::Closed},
    {S, {LockWrite, BeginWrite}, Unlock, false, State::Writing},
    {S, {LockWrite, BeginWrite}, LockRead, false, State::Writing},
    {S, {LockWrite}, LockWrite, false, State::Closed},
    {S, {}, EndRead, false, State::Closed},
    {S, {LockRead, BeginRead, BeginRead}, EndRead, true, State::Reading},
    {S, {LockRead, BeginRead}, EndRead, true, State::Closed},
    // The mark goes before any page and is cleared by the header write.
    {S, {LockRead, BeginRead}, Mark, false, State::Reading},
    {S, {LockWrite, BeginWrite}, Mark, true, State::Marked},
    {S, {LockWrite, BeginWrite, Mark}, Mark, true, State::Marked},
    {S, {LockWrite, BeginWrite}, ClearMark, false, State::Writing},
    {S, {LockWrite, BeginWrite, Mark}, ClearMark, true, State::Writing},
    // The outermost write closes written whole, or is dropped.
    {S, {LockWrite, BeginWrite, Mark}, CloseWrite, false, State::Marked},
    {S, kWritten, CloseWrite, true, State::Closed},
    {S, {LockRead, BeginRead, LockWrite, BeginWrite}, CloseWrite, true, State::Reading},
    {S, {LockWrite, BeginWrite, Mark}, DropWrite, true, State::Closed},
    {S, {LockWrite, BeginWrite}, EndWrite, false, State::Writing},
    {S, {LockWrite, BeginWrite, BeginWrite}, EndWrite, true, State::Writing},
    {S, {LockWrite, BeginWrite, BeginWrite}, CloseWrite, false, State::Writing},
    {S, {LockWrite, BeginWrite, BeginWrite}, DropWrite, false, State::Writing},
    {S, {LockWrite, BeginWrite, CloseWrite}, LockRead, true, State::Closed},
    {S, {LockWrite, BeginWrite, CloseWrite}, Unlock, true, State::Closed},
    // A failed bracket writes nothing more and is only dropped.
    {S, {}, Fail, false, State::Closed},
    {S, {LockWrite, BeginWrite, Mark}, Fail, true, State::Failed},
    {S, {LockWrite, BeginWrite, Fail}, BeginWrite, false, State::Failed},
    {S, {LockWrite, BeginWrite, Fail}, Mark, false, State::Failed},
    {S, {LockWrite, BeginWrite, Fail}, CloseWrite, false, State::Failed},
    {S, {LockWrite, BeginWrite, Fail}, BeginRead, true, State::Failed},
    {S, {LockWrite, BeginWrite, Fail}, Fail, true, State::Failed},
    {S, {LockWrite, BeginWrite, Fail}, DropWrite, true, State::Closed},
    {S, {LockWrite, BeginWrite, BeginWrite, Fail}, EndWrite, true, State::Failed},
    // A repair runs under the write lock before its bracket begins.
    {S, {LockRead}, BeginRepair, false, State::Closed},
    {S, {LockWrite}, BeginRepair, true, State::Repairing},
    {S, {LockRead, BeginRead, LockWrite}, BeginRepair, true, State::Repairing},
    {S, {LockWrite, BeginWrite}, BeginRepair, false, State::Writing},
    {X, {}, BeginRepair, true, State::Repairing},
    {S, {LockWrite, BeginRepair}, BeginWrite, true, State::Repairing},
    {S, {LockWrite, BeginRepair}, Mark, true, State::Repairing},
    {S, {LockWrite, BeginRepair, Mark}, ClearMark, true, State::Repairing},
    {S, {LockWrite, BeginRepair}, LockRead, false, State::Repairing},
    {S, {LockWrite, BeginRepair}, CloseWrite, false, State::Repairing},
    {S, {LockWrite, BeginRepair}, EndWrite, false, State::Repairing},
    {S, {LockWrite, BeginRepair, BeginWrite}, EndRepair, false, State::Repairing},
    {S, {LockWrite, BeginRepair}, EndRepair, true, State::Closed},
    {S, {LockWrite, BeginRepair, BeginWrite, Fail, EndWrite}, EndRepair, false, State::Failed},
    {S, {LockWrite, BeginRepair, BeginWrite, Fail, EndWrite}, AbandonRepair, true, State::Closed},
    {S, {LockWrite, BeginRepair}, AbandonRepair, true, State::Closed},
    // The view is read whole only under a lock.
    {S, {}, LoadView, false, State::Closed},
    {S, {LockRead}, LoadView, true, State::Closed},
    {X, {}, LoadView, true, State::Closed},
    {S, {}, DropView, true, State::Closed},
};

TEST(CdxBracket, AllowsOrRefusesEachStepAsTheContractSays)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        CdxBracket bracket(c.mode);
        for (Step s : c.path) {
            ASSERT_TRUE(bracket.allows(s)) << CdxBracket::name(s) << " in " << CdxBracket::name(bracket.state());
            bracket.take(s);
        }
        EXPECT_EQ(bracket.allows(c.step), c.allowed);
        if (!c.allowed)
            continue;
        bracket.take(c.step);
        EXPECT_STREQ(CdxBracket::name(bracket.state()), CdxBracket::name(c.after));
    }
}

// The facts the file asks the bracket for follow the steps.
TEST(CdxBracket, LockDepthsAndDropsFollowTheSteps)
{
    CdxBracket bracket(OpenMode::Shared);
    bracket.lockRead();
    bracket.beginRead();
    bracket.check();
    EXPECT_EQ(bracket.lock(), IndexLock::Read);
    EXPECT_TRUE(bracket.inRead());
    EXPECT_FALSE(bracket.inWrite());
    bracket.lockWrite();
    bracket.beginWrite();
    bracket.beginWrite();
    bracket.check();
    EXPECT_FALSE(bracket.outermostWrite());
    bracket.endWrite();
    EXPECT_TRUE(bracket.outermostWrite());
    EXPECT_FALSE(bracket.everDropped());
    bracket.fail();
    EXPECT_TRUE(bracket.failed());
    bracket.dropWrite();
    EXPECT_TRUE(bracket.everDropped());
    EXPECT_EQ(bracket.state(), State::Reading);
    EXPECT_EQ(bracket.lock(), IndexLock::Write); // until the file settles it
    bracket.lockRead();
    bracket.check();
    bracket.endRead();
    bracket.unlock();
    bracket.check();
    EXPECT_TRUE(bracket.closed());
    EXPECT_FALSE(bracket.mayReadFile());
}

} // namespace
} // namespace vz::table
