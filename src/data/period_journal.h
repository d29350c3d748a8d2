#pragma once
// The journal of a period close or restore: a small file beside the backup
// table that exists while a run is under way and names the one entry being
// moved. A process stopped at any point leaves the entry in the book, in the
// backup or in both; the journal lets the next run tell which and finish the
// move, and tells it that the carried balance must be set right.
#include "platform/io/file_handle.h"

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

struct PendingMove {
    enum class Kind : char { None = 'N', Close = 'C', Restore = 'R', Carried = 'S' };
    Kind kind = Kind::None;
    std::uint32_t bookRecord = 0;   // close: the entry moved out of the book
    std::uint32_t backupRecord = 0; // close: the number its copy gets; restore: the record moved back
    std::uint32_t bookCount = 0;    // restore, carried balance: the book's records before the append
    FileIdentity book;              // the book's file when the move began
};

class MoveJournal {
public:
    explicit MoveJournal(std::filesystem::path path) : path_(std::move(path)) {}
    // The move a stopped run left (Kind::None: it was between moves);
    // std::nullopt when the last run finished.
    std::optional<PendingMove> read() const;
    // Names the move about to begin (Kind::None: none); the first call
    // starts the run. One write, so a stop leaves the old or the new move.
    void record(const PendingMove& move);
    // The run is over: the journal goes.
    void finish();

private:
    std::filesystem::path path_;
    std::optional<io::FileHandle> file_;
};

} // namespace vz::data
