/*
 * Caches decoded index pages by offset and holds every change in memory until flush writes it.
 * Nodes live in `cache_` behind unique_ptrs, and a 64-slot table keyed by page number sits in
 * front of that map for repeat look-ups. `dirty_`, `fresh_` and `freed_` record what flush must
 * write. `freeHead_` and `fileSize_` move ahead of `baseFree_` and `baseSize_`, which only reset
 * and flush advance, so dropCache can roll back to the last flushed state. Any page freed or
 * replaced must be cleared from the recent table first, or a slot would keep a pointer to a
 * deleted node.
 */
#include "platform/table/cdx_pager.h"

#include "platform/invariant.h"
#include "platform/table/byte_order.h"
#include "platform/table/table_error.h"

#include <array>
#include <vector>

namespace vz::table {
namespace {

// The file header and the directory's header fill the first two pages.
constexpr std::uint32_t kFirstNodePage = 2 * kCdxPageSize;

// Either value ends the free list, so a zeroed link and a "no page" link both mean there is no
// further free page.
bool isFreeListEnd(std::uint32_t offset) { return offset == 0 || offset == kCdxNoPage; }

} // namespace

// A changed page and the neighbours it names link back to it (neighbours not
// in memory are not read for the check).
void CdxPager::checkSiblings(const CdxNode& node)
{
    // Uses `cached` rather than `node`, so a check never reads from the file or adds a page to the
    // cache.
    if (node.right != kCdxNoPage)
        if (const CdxNode* after = cached(node.right))
            VZ_ASSERT(after->left == node.offset && after->leaf == node.leaf);
    if (node.left != kCdxNoPage)
        if (const CdxNode* before = cached(node.left))
            VZ_ASSERT(before->right == node.offset && before->leaf == node.leaf);
}

// Setting the current and base values together leaves hasChanges false and makes these the values
// dropCache returns to.
void CdxPager::reset(std::uint32_t freeHead, std::uint64_t fileSize)
{
    freeHead_ = baseFree_ = freeHead;
    fileSize_ = baseSize_ = fileSize;
}

// Checks against the current `fileSize_`, which includes pages allocated but not yet flushed. The
// 64-bit sum keeps an offset near 2^32 from wrapping round. An offset of exactly `fileSize_ -
// kCdxPageSize` passes, and an offset of `fileSize_` fails.
void CdxPager::checkOffset(std::uint32_t offset) const
{
    if (offset < kFirstNodePage || offset % kCdxPageSize != 0
        || std::uint64_t(offset) + kCdxPageSize > fileSize_)
        throw TableError(TableError::Kind::Corrupt, "index page offset " + std::to_string(offset) + " out of the file");
}

CdxNode* CdxPager::cached(std::uint32_t offset)
{
    // Direct-mapped: page numbers that differ by a multiple of 64 share a slot and evict each
    // other. A hit needs a non-null pointer as well as a matching offset, because the slots start
    // zeroed.
    auto& [known, node] = recent_[slotOf(offset)];
    if (node && known == offset)
        return node;
    const auto it = cache_.find(offset);
    if (it == cache_.end())
        return nullptr;
    // Map entries hold unique_ptrs, so a node's address survives rehashing and the slot may keep
    // it until forgetRecent or dropCache clears it.
    known = offset;
    node = it->second.get();
    return node;
}

void CdxPager::forgetRecent(std::uint32_t offset)
{
    if (auto& slot = recent_[slotOf(offset)]; slot.first == offset)
        slot = {0, nullptr};
}

CdxNode& CdxPager::node(std::uint32_t offset, int keyLength, char filler)
{
    if (CdxNode* n = cached(offset)) {
        // One page reached from trees with a different key length or filler means two tags claim
        // it.
        if (n->keyLength != keyLength || n->filler != filler)
            throw TableError(TableError::Kind::Corrupt, "index page " + std::to_string(offset) + " shared by two tags");
        return *n;
    }
    checkOffset(offset);
    std::array<char, kCdxPageSize> page;
    file_.readExactly(offset, page.data(), page.size());
    auto decoded = std::make_unique<CdxNode>(decodeCdxPage(page.data(), offset, keyLength, filler));
    // A rough size: the node itself, its key bytes, and two 32-bit words for each entry.
    cachedBytes_ += sizeof(CdxNode) + decoded->keys.size() + decoded->count() * 2 * sizeof(std::uint32_t);
    return *cache_.emplace(offset, std::move(decoded)).first->second;
}

std::uint32_t CdxPager::allocateAtEnd(std::uint32_t pages)
{
    // Rounds the end up to a page boundary: a size one byte past a boundary gives the next
    // boundary. Only the recorded size moves; nothing is written here.
    const std::uint64_t offset = (fileSize_ + kCdxPageSize - 1) / kCdxPageSize * kCdxPageSize;
    // The allocation is refused when its end would reach 0x7FFFFFFE.
    if (offset + std::uint64_t(pages) * kCdxPageSize >= 0x7FFFFFFEULL)
        throw TableError(TableError::Kind::Io, "index file too large");
    fileSize_ = offset + std::uint64_t(pages) * kCdxPageSize;
    return static_cast<std::uint32_t>(offset);
}

CdxNode& CdxPager::allocate(int keyLength, char filler, bool leaf)
{
    std::uint32_t offset;
    if (!isFreeListEnd(freeHead_)) {
        offset = freeHead_;
        checkOffset(offset);
        // A page released since the last flush has its link only in `freed_`, because flush has
        // not yet written that link to the page.
        if (const auto it = freed_.find(offset); it != freed_.end()) {
            freeHead_ = it->second;
            freed_.erase(it);
        } else {
            unsigned char link[4];
            file_.readExactly(offset, link, 4);
            freeHead_ = readLittleEndian(link, 4);
        }
        // The new head is checked now, so a damaged link fails at this allocation rather than at a
        // later one.
        if (!isFreeListEnd(freeHead_))
            checkOffset(freeHead_);
    } else {
        offset = allocateAtEnd(1);
    }
    auto fresh = std::make_unique<CdxNode>();
    fresh->offset = offset;
    fresh->leaf = leaf;
    fresh->keyLength = keyLength;
    fresh->filler = filler;
    // The assignment below destroys any node already cached at this offset, so the recent slot
    // must not keep pointing at it.
    forgetRecent(offset);
    CdxNode& n = *(cache_[offset] = std::move(fresh));
    dirty_.insert(offset);
    // Counted as fresh so that flush writes it before the pages that now link to it.
    fresh_.insert(offset);
    return n;
}

void CdxPager::release(std::uint32_t offset)
{
    // The node is destroyed and dropped from `dirty_` and `fresh_`, so its contents are never
    // written. Flush writes only its free-list link, so references to it must not be used after
    // this call.
    forgetRecent(offset);
    cache_.erase(offset);
    dirty_.erase(offset);
    fresh_.erase(offset);
    freed_[offset] = freeHead_;
    freeHead_ = offset;
}

void CdxPager::flush()
{
    std::array<char, kCdxPageSize> page;
    // New pages first: nothing links to them until the pages written after them do.
    std::vector<std::uint32_t> order(fresh_.begin(), fresh_.end());
    for (auto offset : dirty_)
        if (!fresh_.contains(offset))
            order.push_back(offset);
    for (auto offset : order) {
        const CdxNode* node = cached(offset);
        // Holds because release removes an offset from `dirty_` whenever it removes the page from
        // the cache.
        VZ_ASSERT(node);
        if constexpr (kInvariantsChecked)
            checkSiblings(*node);
        encodeCdxPage(*node, page.data());
        file_.writeAt(offset, page.data(), page.size());
    }
    // Each freed page is rewritten as zeros with the next free offset in its first four bytes,
    // which is the link allocate reads back.
    for (const auto& [offset, next] : freed_) {
        page.fill(0);
        writeLittleEndian(page.data(), next, 4);
        file_.writeAt(offset, page.data(), page.size());
    }
    dirty_.clear();
    fresh_.clear();
    freed_.clear();
    // The base values move up, so a later dropCache rolls back only to this point.
    baseFree_ = freeHead_;
    baseSize_ = fileSize_;
}

void CdxPager::dropCache()
{
    cache_.clear();
    recent_.fill({0, nullptr});
    cachedBytes_ = 0;
    dirty_.clear();
    fresh_.clear();
    freed_.clear();
    // Pages allocated at the end but never flushed fall off again here, because `fileSize_`
    // returns to its base value.
    freeHead_ = baseFree_;
    fileSize_ = baseSize_;
}

} // namespace vz::table
