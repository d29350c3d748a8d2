#pragma once
// The read/write bracket of one open index file (cdx_file.h) as one state
// with checked transitions. The file takes a step only when the state allows
// it: a step refused stops the program where invariants are checked
// (platform/invariant.h), naming the step and the state.
//
// States (R, W: open read and write brackets; nesting counts either way):
//   Closed     no bracket open (R = W = 0); no index lock is kept
//   Reading    read brackets only (W = 0, R > 0); shared use: the read lock
//   Writing    a write bracket open (W > 0); shared use: the write lock;
//              nothing of it on disk yet, or the header write cleared its mark
//   Marked     Writing after this process set the writing mark on disk: it
//              owes the header write that clears it
//   Failed     the write bracket failed: nothing more is written in it, and
//              its outermost end drops its changes (a mark on disk stays)
//   Repairing  a bracket's start found the mark of a writer that stopped: the
//              tags are rebuilt under the write lock (or in exclusive use)
//              before that bracket begins; the file carries the mark throughout
//
// Steps and where they are allowed (any other is refused):
//   LockRead      shared use, W = 0 (Closed, Reading): takes the read lock, or
//                 goes down to it from the write lock
//   LockWrite     shared use, W = 0, no write lock yet: takes the write lock
//   Unlock        Closed, or no lock held
//   BeginRead     Closed with the read lock (or exclusive use) -> Reading;
//                 any other state: one more read bracket
//   EndRead       R > 0; the last bracket closed -> Closed
//   BeginWrite    Closed or Reading with the write lock (or exclusive use) ->
//                 Writing; Writing, Marked, Repairing: nested, state kept
//   EndWrite      a nested write bracket ends (W > 1), state kept
//   Mark          Writing -> Marked; Marked, Repairing: kept
//   ClearMark     Marked -> Writing; Repairing: kept
//   Fail          W > 0 -> Failed
//   CloseWrite    Writing, W = 1 (written whole) -> Reading or Closed
//   DropWrite     Writing, Marked or Failed, W = 1 -> Reading or Closed
//   BeginRepair   Closed or Reading, W = 0, with the write lock (or exclusive
//                 use) -> Repairing, W = 1
//   EndRepair     Repairing, W = 1 (rebuilt and written) -> Reading or Closed
//   AbandonRepair Repairing or Failed, W = 1 -> Reading or Closed
//   LoadView      the lock held (or exclusive use): the view (header, tag
//                 list) read whole from the file
//   DropView      always: the view is read again at the next bracket
// After CloseWrite or DropWrite the write lock stays until the file settles
// it (LockRead or Unlock); at the end of each bracket call check() holds.
#include "platform/table/open_mode.h"

namespace vz::table {

// The index lock this process holds (shared use; none in exclusive use).
enum class IndexLock { None, Read, Write };

class CdxBracket {
public:
    enum class State { Closed, Reading, Writing, Marked, Failed, Repairing };
    enum class Step {
        LockRead, LockWrite, Unlock, BeginRead, EndRead, BeginWrite, EndWrite, Mark, ClearMark, Fail,
        CloseWrite, DropWrite, BeginRepair, EndRepair, AbandonRepair, LoadView, DropView,
    };

    explicit CdxBracket(OpenMode mode) : mode_(mode) {}

    bool allows(Step step) const;
    // Takes the step; one refused stops the program where invariants are checked.
    void take(Step step);

    void lockRead() { take(Step::LockRead); }
    void lockWrite() { take(Step::LockWrite); }
    void unlock() { take(Step::Unlock); }
    void beginRead() { take(Step::BeginRead); }
    void endRead() { take(Step::EndRead); }
    void beginWrite() { take(Step::BeginWrite); }
    void endWrite() { take(Step::EndWrite); }
    void mark() { take(Step::Mark); }
    void clearMark() { take(Step::ClearMark); }
    void fail() { take(Step::Fail); }
    void closeWrite() { take(Step::CloseWrite); }
    void dropWrite() { take(Step::DropWrite); }
    void beginRepair() { take(Step::BeginRepair); }
    void endRepair() { take(Step::EndRepair); }
    void abandonRepair() { take(Step::AbandonRepair); }
    void loadView() { take(Step::LoadView); }
    void dropView() { take(Step::DropView); }

    State state() const { return state_; }
    IndexLock lock() const { return lock_; }
    bool closed() const { return state_ == State::Closed; }
    bool inRead() const { return reads_ > 0; }
    bool inWrite() const { return writes_ > 0; }
    // The outermost write bracket is the one open (its end writes or drops).
    bool outermostWrite() const { return writes_ == 1; }
    bool marked() const { return state_ == State::Marked; }
    bool failed() const { return state_ == State::Failed; }
    bool repairing() const { return state_ == State::Repairing; }
    // The view as last read still stands unless the header moved.
    bool viewLoaded() const { return viewLoaded_; }
    // The file may be read whole: under a lock, or in exclusive use.
    bool mayReadFile() const { return mode_ == OpenMode::Exclusive || lock_ != IndexLock::None; }
    // Some write bracket's changes were dropped (or a repair abandoned).
    bool everDropped() const { return everDropped_; }

    // Stops the program unless the file may be written now: in a write state
    // that has not failed, under the write lock or in exclusive use.
    void requireWrite() const;
    // What the state, the depths and the lock agree on between bracket calls.
    void check() const;

    static const char* name(State state);
    static const char* name(Step step);

private:
    bool exclusive() const { return mode_ == OpenMode::Exclusive; }
    bool writeLocked() const { return exclusive() || lock_ == IndexLock::Write; }
    // Closed or Reading, as the read depth says, once no write bracket is open.
    void settle();

    OpenMode mode_;
    State state_ = State::Closed;
    IndexLock lock_ = IndexLock::None;
    int reads_ = 0;
    int writes_ = 0;
    bool viewLoaded_ = false;
    bool everDropped_ = false;
};

} // namespace vz::table
