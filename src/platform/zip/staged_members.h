#pragma once
// A restore's members written first beside their targets and swapped in only
// afterwards, all together, so that the caller can look at every one of them
// (and refuse them all) before anything it would replace is touched.
#include "platform/io/file_handle.h"
#include "platform/zip/archive_files.h"

#include <QString>
#include <QStringList>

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

    // Writes each listed member once, however often it is listed (of equal
    // names the last stored, the newest), into a scratch file beside its
    // target below `folder`, named and held as the table engine's scratch
    // files so that what a killed restore leaves is known and removed later;
    // what an earlier killed restore left beside a target goes first. The
    // folders a name holds are created. The members are written on the
    // machine's cores; `progress` hears of each in the list's order.
    // std::nullopt when the archive cannot be opened or the list is empty.
    static std::optional<StagedMembers> stage(const std::filesystem::path& archive, const QStringList& names,
                                              const std::filesystem::path& folder, const FileProgress& progress);

    StagedMembers(StagedMembers&&) noexcept = default;
    StagedMembers& operator=(StagedMembers&&) noexcept = delete;
    StagedMembers(const StagedMembers&) = delete;
    StagedMembers& operator=(const StagedMembers&) = delete;
    // What was not swapped in goes: the scratch files and the folders made for them.
    ~StagedMembers();

    // The members written whole, in the list's order.
    const std::vector<Member>& written() const { return written_; }
    // The listed names not written: names that leave the folder, links, ways
    // through links, members missing, unreadable or failing their checksum,
    // and those that could not be written; in the list's order.
    const QStringList& failed() const { return failed_; }

    // Swaps every written member in, each file renamed over its target; the
    // held files are let go afterwards. False when one could not be (those
    // swapped before it stay).
    bool swapIn();

private:
    StagedMembers() = default;

    std::vector<Member> written_;
    QStringList failed_;
    std::vector<std::filesystem::path> madeFolders_; // deepest last
    bool swapped_ = false;
};

} // namespace vz::zip
