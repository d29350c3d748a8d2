#pragma once
// The B+tree of one tag (or of the tag directory) over the pager: navigation,
// single-key updates with page splits and removal of emptied pages, and the
// bulk build. Interior keys are the last key of their child; every level is
// linked left and right.
#include "platform/table/index_types.h"
#include "platform/table/cdx_pager.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::table {

struct CdxTreeRef {
    std::uint32_t root = 0;
    int keyLength = 0;
    char filler = ' ';
    bool rootChanged = false;
    // Leaf of the last answer, to make next() cheap; valid while cached.
    std::uint32_t hintLeaf = kCdxNoPage;
};

// A new tree of sorted entries, laid out in memory before it has a place in
// the file, so that several can be laid out at once (one a thread) and then
// placed one after the other.
class CdxTreeLayout {
public:
    // Takes the sorted keys; the pages are encoded from them when placed.
    CdxTreeLayout(int keyLength, char filler, KeyBlock sorted);
    std::uint32_t pageCount() const { return pageCount_; }
    // The tree's pages, linked for a place starting at firstOffset, as one
    // run of bytes; the layout is spent.
    io::BuildVector<char> place(std::uint32_t firstOffset);
    // The root's offset, known once placed.
    std::uint32_t root() const { return root_; }

private:
    int keyLength_;
    char filler_;
    KeyBlock keys_;
    std::vector<std::size_t> leafStarts_; // each leaf's first key, then the key count
    std::vector<std::size_t> levelSizes_; // pages per level, leaves first
    std::uint32_t pageCount_ = 0;
    std::uint32_t root_ = 0;
};

class CdxTree {
public:
    CdxTree(CdxPager& pager, CdxTreeRef& ref) : pager_(pager), ref_(ref) {}

    std::optional<KeyEntry> first();
    std::optional<KeyEntry> last();
    std::optional<KeyEntry> next(const KeyEntry& from);
    std::optional<KeyEntry> prev(const KeyEntry& from);
    std::optional<KeyEntry> seek(std::string_view prefix);
    // Appends to `out` the entries after `at` (direction 1) or before it (−1)
    // in the leaf of the last answer, nearest first; nothing when that leaf
    // is no longer cached or does not hold `at`.
    void leafRest(const KeyEntry& at, int direction, std::vector<KeyEntry>& out);
    void insert(const KeyEntry& entry);
    bool remove(const KeyEntry& entry);

    // Every page of the tree (for releasing a replaced tree).
    std::vector<std::uint32_t> pages();

private:
    struct Step {
        CdxNode* node;
        std::size_t index;
    };
    CdxNode& at(std::uint32_t offset) { return pager_.node(offset, ref_.keyLength, ref_.filler); }
    // Leaf reached by choosing at every interior node the child `pick` names.
    template <typename Pick>
    CdxNode* descend(Pick pick, std::vector<Step>* path);
    std::optional<KeyEntry> nextUnchecked(const KeyEntry& from);
    CdxNode& siblingLeaf(std::uint32_t offset, std::size_t steps);
    std::optional<KeyEntry> firstFrom(CdxNode* leaf, std::size_t pos);
    std::optional<KeyEntry> lastBefore(CdxNode* leaf, std::size_t pos);
    void fixUpwards(CdxNode* node, std::vector<Step>& path);
    void splitRoot(CdxNode& oldRoot, CdxNode& right);
    std::size_t walkLimit() const { return pager_.fileSize() / kCdxPageSize + 1; }

    CdxPager& pager_;
    CdxTreeRef& ref_;
};

} // namespace vz::table
