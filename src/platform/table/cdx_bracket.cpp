/*
 * Checks and applies the state changes of one index file's bracket. allows() decides from the
 * state, the lock, the read and write depths and the open mode whether a step may be taken, and
 * take() asserts that answer before it changes those fields. settle() goes back to Closed or
 * Reading once the last write bracket ends. requireWrite() and check() assert the same agreements
 * without changing anything, and the name functions give the text for refusal messages.
 */
#include "platform/table/cdx_bracket.h"

#include "platform/invariant.h"

#include <cstdio>

namespace vz::table {

bool CdxBracket::allows(Step step) const
{
    // Failed is in neither set, so every step that needs a write state or a state without writes
    // is refused there.
    const bool writeState = state_ == State::Writing || state_ == State::Marked || state_ == State::Repairing;
    const bool noWrite = state_ == State::Closed || state_ == State::Reading;
    switch (step) {
    case Step::LockRead:
        return !exclusive() && noWrite;
    case Step::LockWrite:
        return !exclusive() && noWrite && lock_ != IndexLock::Write;
    case Step::Unlock:
        return state_ == State::Closed || lock_ == IndexLock::None;
    case Step::BeginRead:
        // Only a bracket that opens from Closed needs the read lock or exclusive use; in any other
        // state BeginRead just nests.
        return state_ != State::Closed || exclusive() || lock_ == IndexLock::Read;
    case Step::EndRead:
        return reads_ > 0;
    case Step::BeginWrite:
        // From Closed or Reading, a new outermost bracket needs the write lock or exclusive use;
        // in Writing, Marked or Repairing it nests; in Failed it is refused.
        return noWrite ? writeLocked() : writeState;
    case Step::EndWrite:
        // This step ends only nested brackets; the outermost one ends through CloseWrite,
        // DropWrite, EndRepair or AbandonRepair, and each of those requires writes_ == 1.
        return writes_ > 1;
    case Step::Mark:
        return writeState && writeLocked();
    case Step::ClearMark:
        return (state_ == State::Marked || state_ == State::Repairing) && writeLocked();
    case Step::Fail:
        return writes_ > 0;
    case Step::CloseWrite:
        return state_ == State::Writing && writes_ == 1;
    case Step::DropWrite:
        return (state_ == State::Writing || state_ == State::Marked || state_ == State::Failed) && writes_ == 1;
    case Step::BeginRepair:
        return noWrite && writeLocked();
    case Step::EndRepair:
        return state_ == State::Repairing && writes_ == 1;
    case Step::AbandonRepair:
        return (state_ == State::Repairing || state_ == State::Failed) && writes_ == 1;
    case Step::LoadView:
        return mayReadFile();
    case Step::DropView:
        return true;
    }
    return false;
}

void CdxBracket::take(Step step)
{
    // The message is printed before the assertion, so a stop names both the step and the state.
    if (kInvariantsChecked && !allows(step))
        std::fprintf(stderr, "index bracket: %s refused in %s\n", name(step), name(state_));
    VZ_ASSERT(allows(step));
    switch (step) {
    case Step::LockRead:
        lock_ = IndexLock::Read;
        break;
    case Step::LockWrite:
        lock_ = IndexLock::Write;
        break;
    case Step::Unlock:
        lock_ = IndexLock::None;
        break;
    case Step::BeginRead:
        ++reads_;
        // Inside a write state a read bracket only raises the depth; the state is left as it is.
        if (state_ == State::Closed)
            state_ = State::Reading;
        break;
    case Step::EndRead:
        --reads_;
        // In a write state the depth drops with no state change; settle() takes the read depth
        // into account when the write bracket ends.
        if (state_ == State::Reading)
            settle();
        break;
    case Step::BeginWrite:
        // Post-increment: only the bracket that takes writes_ from 0 to 1 enters Writing. With W =
        // 2 the state stays Writing, Marked or Repairing.
        if (writes_++ == 0)
            state_ = State::Writing;
        break;
    case Step::EndWrite:
        --writes_;
        break;
    case Step::Mark:
        if (state_ == State::Writing)
            state_ = State::Marked;
        break;
    case Step::ClearMark:
        if (state_ == State::Marked)
            state_ = State::Writing;
        break;
    case Step::Fail:
        state_ = State::Failed;
        break;
    case Step::CloseWrite:
    case Step::EndRepair:
        // Allowed only at writes_ == 1, so this brings it to 0; settle() then picks Reading if
        // read brackets are still open, otherwise Closed.
        --writes_;
        settle();
        break;
    case Step::DropWrite:
    case Step::AbandonRepair:
        --writes_;
        // Once set, this flag is never cleared; the file's destructor hands it to its scratch name
        // when that name is settled.
        everDropped_ = true;
        settle();
        break;
    case Step::BeginRepair:
        // Allowed only with no write bracket open, so this makes writes_ exactly 1.
        ++writes_;
        state_ = State::Repairing;
        break;
    case Step::LoadView:
        viewLoaded_ = true;
        break;
    case Step::DropView:
        viewLoaded_ = false;
        break;
    }
}

void CdxBracket::settle()
{
    // While any write bracket is open, the write state is kept.
    if (writes_ == 0)
        state_ = reads_ > 0 ? State::Reading : State::Closed;
}

void CdxBracket::requireWrite() const
{
    const bool writable = (state_ == State::Writing || state_ == State::Marked || state_ == State::Repairing)
        && writeLocked();
    if (kInvariantsChecked && !writable)
        std::fprintf(stderr, "index bracket: a write refused in %s\n", name(state_));
    VZ_ASSERT(writable);
}

void CdxBracket::check() const
{
    VZ_ASSERT(reads_ >= 0 && writes_ >= 0);
    // LockRead and LockWrite are refused in exclusive use, so no index lock can be held there.
    VZ_ASSERT(!exclusive() || lock_ == IndexLock::None); // exclusive use has its flock only
    switch (state_) {
    case State::Closed:
        VZ_ASSERT(reads_ == 0 && writes_ == 0);
        VZ_ASSERT(lock_ == IndexLock::None); // no lock kept between brackets
        break;
    case State::Reading:
        VZ_ASSERT(reads_ > 0 && writes_ == 0);
        VZ_ASSERT(exclusive() || lock_ == IndexLock::Read);
        break;
    case State::Writing:
    case State::Marked:
    case State::Failed:
    case State::Repairing:
        VZ_ASSERT(writes_ > 0);
        VZ_ASSERT(writeLocked());
        break;
    }
}

const char* CdxBracket::name(State state)
{
    switch (state) {
    case State::Closed: return "Closed";
    case State::Reading: return "Reading";
    case State::Writing: return "Writing";
    case State::Marked: return "Marked";
    case State::Failed: return "Failed";
    case State::Repairing: return "Repairing";
    }
    return "?";
}

const char* CdxBracket::name(Step step)
{
    switch (step) {
    case Step::LockRead: return "LockRead";
    case Step::LockWrite: return "LockWrite";
    case Step::Unlock: return "Unlock";
    case Step::BeginRead: return "BeginRead";
    case Step::EndRead: return "EndRead";
    case Step::BeginWrite: return "BeginWrite";
    case Step::EndWrite: return "EndWrite";
    case Step::Mark: return "Mark";
    case Step::ClearMark: return "ClearMark";
    case Step::Fail: return "Fail";
    case Step::CloseWrite: return "CloseWrite";
    case Step::DropWrite: return "DropWrite";
    case Step::BeginRepair: return "BeginRepair";
    case Step::EndRepair: return "EndRepair";
    case Step::AbandonRepair: return "AbandonRepair";
    case Step::LoadView: return "LoadView";
    case Step::DropView: return "DropView";
    }
    return "?";
}

} // namespace vz::table
