#pragma once
// The journal of a period close or restore: a small file beside the backup
// table that exists while a run is under way and names the one entry being
// moved, with what the run moved before it. A process stopped at any point
// leaves the entry in the book, in the backup or in both; the journal lets
// the next run tell which and finish the move, set the carried balance right
// for what the stopped run moved, and tell the operator how far it came.
#include "platform/io/file_handle.h"
#include "platform/text/date.h"
#include "platform/text/decimal.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace vz::data {

// The identity of a file (device and inode): a pack or a rebuild replaces the
// book's file, after which its record numbers no longer mean the same records.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity fileIdentity(const std::filesystem::path& path);

// What a run has moved so far.
struct RunTally {
    enum class Run : char { Unknown = 'U', Close = 'C', Restore = 'R' };
    Run run = Run::Unknown;  // Unknown: the journal could not be read
    text::Date until;        // the run's "Até"
    std::uint32_t moved = 0; // entries moved
    text::Decimal balance;   // their balance: "E" adds, "S" takes away
    text::Date reached;      // the latest date among them; a close's "Até" once its scan is over
    static RunTally of(Run run, const text::Date& until);
    // One more entry moved, of that date and amount.
    void count(const text::Date& date, const text::Decimal& signedAmount);
};

struct PendingMove {
    enum class Kind : char { None = 'N', Close = 'C', Restore = 'R', Carried = 'S' };
    Kind kind = Kind::None;
    std::uint32_t bookRecord = 0;   // close: the entry moved out of the book
    std::uint32_t backupRecord = 0; // close: the number its copy gets; restore: the record moved back
    std::uint32_t bookCount = 0;    // restore, carried balance: the book's records before the append
    FileIdentity book;              // the book's file when the move began
    RunTally tally;                 // what the run moved before this move
    text::Date carriedDate;         // carried balance: the entry being appended
    text::Decimal carriedAmount;    //   (its balance, with its sign)
};

PendingMove pendingMove(PendingMove::Kind kind, std::uint32_t bookRecord, std::uint32_t backupRecord,
                        std::uint32_t bookCount, const FileIdentity& book, const RunTally& tally);

class MoveJournal {
public:
    explicit MoveJournal(std::filesystem::path path) : path_(std::move(path)) {}
    // The move a stopped run left (Kind::None: it was between moves; with a
    // tally of an Unknown run when no slot is whole, which a run stopped
    // before its first move leaves); std::nullopt when the last run finished.
    std::optional<PendingMove> read() const;
    // Names the move about to begin (Kind::None: none); the first call
    // starts the run. One write, so a stop leaves the old or the new move.
    void record(const PendingMove& move);
    // The run is over: the journal goes.
    void finish();

private:
    std::filesystem::path path_;
    std::optional<io::FileHandle> file_;
    std::uint64_t sequence_ = 0; // of the last slot written
};

} // namespace vz::data
