#pragma once
// Page access for one index file: decoded nodes cached by offset, changes held
// until flush (new pages written before the pages that link to them), page
// allocation from the free list or the end of the file.
#include "platform/io/file_handle.h"
#include "platform/table/cdx_page.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>

namespace vz::table {

class CdxPager {
public:
    explicit CdxPager(io::FileHandle& file) : file_(file) {}

    // Free-list head and file size as the header and the file say now.
    void reset(std::uint32_t freeHead, std::uint64_t fileSize);
    std::uint32_t freeHead() const { return freeHead_; }
    std::uint64_t fileSize() const { return fileSize_; }

    // The node at offset, read for a tree of that key length and filler.
    CdxNode& node(std::uint32_t offset, int keyLength, char filler);
    // The node if cached (no read), else nullptr.
    CdxNode* cached(std::uint32_t offset);
    void markDirty(const CdxNode& node) { dirty_.insert(node.offset); }
    // A new empty node (from the free list, else at the end of the file).
    CdxNode& allocate(int keyLength, char filler, bool leaf);
    // `pages` consecutive pages at the end of the file (never from the free list).
    std::uint32_t allocateAtEnd(std::uint32_t pages);
    // Puts a page on the free list.
    void release(std::uint32_t offset);
    // Checks that a whole page at offset lies inside the file.
    void checkOffset(std::uint32_t offset) const;

    bool hasChanges() const { return !dirty_.empty() || !freed_.empty() || fileSize_ != baseSize_ || freeHead_ != baseFree_; }
    // Writes the changed pages: new ones first, then those that link to them.
    void flush();
    // Forgets every decoded page (and any unflushed change).
    void dropCache();
    // Roughly the memory the decoded pages hold.
    std::size_t cachedBytes() const { return cachedBytes_; }

private:
    void checkSiblings(const CdxNode& node);

    io::FileHandle& file_;
    std::unordered_map<std::uint32_t, std::unique_ptr<CdxNode>> cache_;
    std::set<std::uint32_t> dirty_;
    std::set<std::uint32_t> fresh_; // allocated in this write
    std::map<std::uint32_t, std::uint32_t> freed_; // page -> next free
    std::uint32_t freeHead_ = 0;
    std::uint32_t baseFree_ = 0;
    std::uint64_t fileSize_ = 0;
    std::uint64_t baseSize_ = 0;
    std::size_t cachedBytes_ = 0;

    // The pages looked up last, one a slot, ahead of the map: every tree
    // operation walks down from the root again, and a large map costs a
    // cache miss a look-up.
    static constexpr std::size_t kRecentSlots = 64;
    std::array<std::pair<std::uint32_t, CdxNode*>, kRecentSlots> recent_{};
    // The slot of `recent_` an offset goes to.
    static std::size_t slotOf(std::uint32_t offset) { return offset / kCdxPageSize % kRecentSlots; }
    void forgetRecent(std::uint32_t offset);
};

} // namespace vz::table
