// The index file's read and write brackets: the index lock each takes, the
// view brought up to date at its start, and a write's end, which writes its
// changes whole or drops them.
#include "platform/table/cdx_file_impl.h"

#include "platform/invariant.h"
#include "platform/table/cdx_header.h"

#include <cstring>

namespace vz::table {
namespace {

constexpr std::size_t kMaxCachedBytes = 64 << 20;

} // namespace

void CdxFileImpl::beginRead()
{
    if (bracket_.closed())
        acquire(false);
    bracket_.beginRead();
    bracket_.check();
}

void CdxFileImpl::endRead()
{
    if (!bracket_.inRead())
        throw TableError(TableError::Kind::Usage, "endRead without beginRead", path_);
    bracket_.endRead();
    if (bracket_.closed())
        lock_.release();
    bracket_.check();
}

void CdxFileImpl::beginWrite()
{
    if (!bracket_.inWrite()) {
        acquire(true);
        // A write starts clean: nothing left pending by the last one.
        VZ_ASSERT(!pager_.hasChanges());
        directory_.forgetHints();
    }
    bracket_.beginWrite();
    bracket_.check();
}

void CdxFileImpl::endWrite()
{
    if (!bracket_.inWrite())
        throw TableError(TableError::Kind::Usage, "endWrite without beginWrite", path_);
    if (!bracket_.outermostWrite()) {
        bracket_.endWrite();
        return;
    }
    try {
        if (bracket_.failed()) {
            bracket_.dropWrite();
            discard();
        } else {
            flush();
            // A new file takes its name once its first bracket is written
            // whole, so the name never shows an index cut short in its first build.
            scratch_.appear(path_);
            VZ_ASSERT(!pager_.hasChanges());
            bracket_.closeWrite(); // refused while the mark is owed
            if (checkingAfterWrites() && knownSound_) {
                // Under the read lock: other readers need not wait for it.
                if (bracket_.lock() == IndexLock::Write)
                    lock_.downgrade();
                checkStructure();
            }
        }
    } catch (...) {
        if (bracket_.inWrite())
            bracket_.dropWrite();
        discard();
        lock_.settle();
        bracket_.check();
        throw;
    }
    lock_.settle();
    bracket_.check();
}

void CdxFileImpl::markWriting()
{
    if (!bracket_.inWrite())
        throw TableError(TableError::Kind::Usage, "markWriting outside a write bracket", path_);
    if (bracket_.marked())
        return;
    bracket_.requireWrite();
    file_.writeAt(kCdxWritingMarkAt, kCdxWritingMark, 4);
    bracket_.mark();
}

void CdxFileImpl::abandonWrite()
{
    if (bracket_.inWrite())
        bracket_.fail();
    endWrite();
}

void CdxFileImpl::acquire(bool exclusive)
{
    if (mode_ == OpenMode::Shared)
        lock_.take(exclusive);
    try {
        refresh(exclusive);
    } catch (...) {
        lock_.settle();
        rethrowNamed();
    }
}

void CdxFileImpl::refresh(bool writeLocked)
{
    if (pager_.cachedBytes() > kMaxCachedBytes)
        pager_.dropCache(); // no changes are pending between brackets
    if (bracket_.viewLoaded() && mode_ == OpenMode::Exclusive)
        return;
    char prefix[kCdxHeaderPrefix];
    readPrefix(prefix);
    if (cdxHalfWritten(std::string_view(prefix, kCdxHeaderPrefix))) { // no mark of ours is owed between brackets
        repairLeftover(writeLocked);
        return;
    }
    if (bracket_.viewLoaded() && std::memcmp(prefix, header_.data(), kCdxHeaderPrefix) == 0)
        return;
    reload();
}

void CdxFileImpl::readPrefix(char* prefix) const
{
    if (file_.readAt(0, prefix, kCdxHeaderPrefix) != kCdxHeaderPrefix)
        throw TableError(TableError::Kind::Corrupt, "index file too short: " + path_.string(), path_);
}

} // namespace vz::table
