#include "data/period_journal.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <sys/stat.h>

namespace vz::data {

FileIdentity fileIdentity(const std::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::optional<PendingMove> MoveJournal::read() const
{
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    char kind = 0;
    unsigned long long values[5] = {};
    PendingMove move;
    // A journal cut short or unreadable still says a run was stopped.
    if (std::sscanf(text.c_str(), "%c %llu %llu %llu %llu %llu", &kind, &values[0], &values[1], &values[2],
                    &values[3], &values[4])
            == 6
        && (kind == 'C' || kind == 'R' || kind == 'S')) {
        move.kind = static_cast<PendingMove::Kind>(kind);
        move.bookRecord = static_cast<std::uint32_t>(values[0]);
        move.backupRecord = static_cast<std::uint32_t>(values[1]);
        move.bookCount = static_cast<std::uint32_t>(values[2]);
        move.book = {values[3], values[4]};
    }
    return move;
}

void MoveJournal::record(const PendingMove& move)
{
    // A fixed length, so each record overwrites the whole of the last one.
    char line[96];
    const int length = std::snprintf(line, sizeof line, "%c %10u %10u %10u %20llu %20llu\n",
                                     static_cast<char>(move.kind), move.bookRecord, move.backupRecord,
                                     move.bookCount, static_cast<unsigned long long>(move.book.device),
                                     static_cast<unsigned long long>(move.book.inode));
    if (!file_)
        file_ = std::filesystem::exists(path_) ? io::FileHandle::open(path_) : io::FileHandle::create(path_);
    file_->writeAt(0, line, static_cast<std::size_t>(length));
}

void MoveJournal::finish()
{
    file_.reset();
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

} // namespace vz::data
