#pragma once
// A restore's members written first beside their targets and swapped in only
// afterwards, all together, so that the caller can look at every one of them
// (and refuse them all) before anything it would replace is touched. No
// member is trusted to be what its entry says: each stops at its declared
// size, and the checksum is checked before it is taken as written.
#include "platform/io/file_handle.h"
#include "platform/zip/archive_files.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace vz::zip {

class StagedMembers {
public:
    struct Member {
        QString name;                      // as listed
        std::filesystem::path target;
        std::filesystem::path scratch;     // empty for a folder entry
        io::FileHandle file;            // the scratch file, held until swapped in or dropped
    };

    // A listed name not written, and why.
    struct Refusal {
        enum class Why {
            Damaged,    // leaves the folder, a link or a way through one, missing, unreadable,
                        // failing its checksum, or inflating past the size it declares
            TooLarge,   // declares more than the largest member allowed
            NoRoom,     // declares more than the folder's disk has left
            NotWritten, // the disk refused it: `file` and the system's `error` (errno)
        };
        QString name;
        Why why = Why::Damaged;
        std::uint64_t size = 0;  // TooLarge, NoRoom: the size declared
        std::uint64_t limit = 0; // TooLarge: the largest allowed; NoRoom: the room there was
        std::filesystem::path file;
        int error = 0;
    };

    // Writes each listed member once, however often it is listed (of equal
    // names the last stored, the newest), into a scratch file beside its
    // target below `folder`, named and held as the table engine's scratch
    // files so that what a killed restore leaves is known and removed later;
    // what an earlier killed restore left beside a target goes first. The
    // folders a name holds are created. A member is written no further than
    // the size its entry declares; one declaring more than `largest`, or more
    // than the folder's disk has left once the members before it are counted,
    // is not written at all. The members are written on the machine's cores;
    // `progress` hears of each in the list's order. std::nullopt when the
    // archive cannot be opened or the list is empty.
    static std::optional<StagedMembers> stage(const std::filesystem::path& archive, const QStringList& names,
                                              const std::filesystem::path& folder, std::uint64_t largest,
                                              const FileProgress& progress);

    StagedMembers(StagedMembers&&) noexcept = default;
    StagedMembers& operator=(StagedMembers&&) noexcept = delete;
    StagedMembers(const StagedMembers&) = delete;
    StagedMembers& operator=(const StagedMembers&) = delete;
    // What was not swapped in goes: the scratch files and the folders made for them.
    ~StagedMembers();

    // The members written whole, in the list's order.
    const std::vector<Member>& written() const { return written_; }
    // The listed names not written, in the list's order.
    const std::vector<Refusal>& refusals() const { return refusals_; }
    // Their names.
    QStringList failed() const;

    // Swaps every written member in, each file renamed over its target; the
    // held files are let go afterwards. The first that could not be (those
    // swapped before it stay), as a NotWritten refusal; std::nullopt when
    // every one was.
    std::optional<Refusal> swapIn();

private:
    StagedMembers() = default;

    std::vector<Member> written_;
    std::vector<Refusal> refusals_;
    std::vector<std::filesystem::path> madeFolders_; // deepest last
    bool swapped_ = false;
};

// Removes what restores killed while writing left in `folder` and in the
// folders directly below it (the companies'): the scratch files no process
// holds. A live writer's, the table engine's as a restore's, is held.
void removeStagedLeftovers(const std::filesystem::path& folder);

} // namespace vz::zip
