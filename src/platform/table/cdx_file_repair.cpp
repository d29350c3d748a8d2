// The repair of an index file found half-written by a writer that stopped
// midway: its tags are rebuilt in place from the table by the opener's
// Repair, under the write lock, or the file is refused.
#include "platform/table/cdx_file_impl.h"

#include "platform/table/cdx_header.h"

#include <exception>
#include <string_view>

namespace vz::table {

void CdxFileImpl::repairLeftover(bool writeLocked)
{
    if (!repair_)
        throw TableError(TableError::Kind::Corrupt, "index left half-written, needs a rebuild: " + path_.string(),
                         path_);
    const bool upgrade = mode_ == OpenMode::Shared && !writeLocked;
    if (upgrade) {
        // Two readers must not both wait for the other's read lock to go.
        lock_.release();
        lock_.take(true);
        char prefix[kCdxHeaderPrefix];
        readPrefix(prefix);
        if (!cdxHalfWritten(std::string_view(prefix, kCdxHeaderPrefix))) { // another process rebuilt it meanwhile
            lock_.take(false);
            reload();
            return;
        }
    }
    bracket_.beginRepair();
    try {
        reload(); // the tag list; the trees are not read
        if (directory_.tags().empty())
            throw TableError(TableError::Kind::Corrupt, "no tags to rebuild");
        repair_(*this);
        flush();
    } catch (const std::exception& e) {
        bracket_.abandonRepair();
        discard();
        throw TableError(TableError::Kind::Corrupt,
                         path_.string() + ": index left half-written and not rebuilt here: " + e.what(), path_);
    }
    bracket_.endRepair();
    judgeSoundness(); // rebuilt here, but what else the file holds came as found
    if (upgrade)
        lock_.take(false); // back to the read lock the bracket asked for
}

// The old trees and the free list are not to be trusted, so their pages are
// left unused. The directory and the tag headers stay where they are (other
// processes know the headers by their place); the new trees go at the end of
// the file.
void CdxFileImpl::forgetTrees(const std::vector<PreparedTag>& builds)
{
    if (!replacesEveryTag(builds))
        throw TableError(TableError::Kind::Usage, "a rebuild of a half-written index must cover every tag", path_);
    pager_.dropCache();
    pager_.reset(0, pager_.fileSize());
}

} // namespace vz::table
