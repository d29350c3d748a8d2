/*
 * A B+ tree over index pages reached through CdxPager. Leaves hold the entries, ordered by
 * compareEntry, and each level's pages are linked left and right. An interior entry carries the
 * last entry of its child, so `descend`, given a per-node choice of child, reaches the one leaf
 * that can hold an entry. insert and remove change that leaf and then call fixUpwards, which
 * splits, drops or collapses pages up to the root and records any new root in the tree's ref.
 * Walks along levels are bounded by `walkLimit` and walks down by kMaxDepth, so a damaged file
 * ends in a Corrupt error rather than a loop. CdxTreeLayout packs an already sorted block into a
 * run of consecutive pages.
 */
#include "platform/table/cdx_tree.h"

#include "platform/table/table_error.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace vz::table {
namespace {

// A cycle of child links reaches this depth and is reported instead of recursing forever.
constexpr int kMaxDepth = 32;

[[noreturn]] void corrupt(const std::string& what)
{
    throw TableError(TableError::Kind::Corrupt, "index damaged: " + what);
}

int compareAt(const CdxNode& n, std::size_t i, const KeyEntry& e)
{
    return compareEntry(n.key(i), n.recnos[i], e.key, e.recno);
}

// First position whose entry is >= e (or > e when `after`).
std::size_t bound(const CdxNode& n, const KeyEntry& e, bool after)
{
    // With entries A1, B2, B3 and e = B2, the result is 1 for a lower bound and 2 when `after` is
    // set.
    std::size_t lo = 0, hi = n.count();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const int c = compareAt(n, mid, e);
        if (c < 0 || (after && c == 0))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// First position whose key, over the prefix's length, is >= prefix.
std::size_t prefixBound(const CdxNode& n, std::string_view prefix)
{
    // Only the first `prefix.size()` bytes are compared. With keys AB, AC, BA and prefix "B", the
    // result is 2.
    std::size_t lo = 0, hi = n.count();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (n.key(mid).substr(0, prefix.size()) < prefix)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Copies the key, so the entry stays valid after its page changes or leaves the cache.
KeyEntry entryAt(const CdxNode& n, std::size_t i) { return {std::string(n.key(i)), n.recnos[i]}; }

// Split point of an overfull node that leaves both halves fitting.
std::size_t splitPoint(CdxNode& node)
{
    const std::size_t n = node.count();
    const std::size_t mid = n / 2;
    // Tries the middle first and then positions ever further out on each side. Positions 0 and n
    // are skipped, so both halves keep at least one entry. Each trial splits a full copy of the
    // node.
    for (std::size_t d = 0; d < n; ++d) {
        for (std::size_t at : {mid + d, mid - std::min(mid, d)}) {
            if (at == 0 || at >= n)
                continue;
            CdxNode left = node, right;
            right.leaf = node.leaf;
            right.keyLength = node.keyLength;
            right.filler = node.filler;
            left.moveTail(at, right);
            if (cdxNodeFits(left) && cdxNodeFits(right))
                return at;
        }
    }
    corrupt("a key does not fit a page");
}

} // namespace

template <typename Pick>
CdxNode* CdxTree::descend(Pick pick, std::vector<Step>* path)
{
    std::uint32_t offset = ref_.root;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        // `at` is the CdxTree member that fetches a node by offset.
        CdxNode& node = at(offset);
        if (node.leaf)
            return &node;
        if (node.count() == 0)
            corrupt("empty interior page");
        const std::optional<std::size_t> i = pick(node);
        // No child can hold the entry, because it lies beyond every key. The caller gets nullptr,
        // not a leaf.
        if (!i)
            return nullptr;
        // The path holds pointers into the pager's cache, and fixUpwards relies on them, so none
        // of these pages may be released while it runs.
        if (path)
            path->push_back({&node, *i});
        offset = node.children[*i];
    }
    corrupt("tree too deep (a page loop?)");
}

// The neighbour a leaf links to, after `steps` steps along the level.
CdxNode& CdxTree::siblingLeaf(std::uint32_t offset, std::size_t steps)
{
    // `steps` counts the links already followed. Going past `walkLimit` can only mean the links
    // form a loop.
    if (steps > walkLimit())
        corrupt("sibling loop");
    CdxNode& leaf = at(offset);
    if (!leaf.leaf)
        corrupt("leaf linked to an interior page");
    return leaf;
}

std::optional<KeyEntry> CdxTree::firstFrom(CdxNode* leaf, std::size_t pos)
{
    // Moves right past the end of each leaf, skipping empty leaves, until it finds an entry.
    for (std::size_t steps = 0; pos >= leaf->count(); ++steps) {
        if (leaf->right == kCdxNoPage)
            return std::nullopt;
        leaf = &siblingLeaf(leaf->right, steps);
        pos = 0;
    }
    // Remembers the leaf that gave the answer, so that nextUnchecked and leafRest can start from
    // it.
    ref_.hintLeaf = leaf->offset;
    return entryAt(*leaf, pos);
}

std::optional<KeyEntry> CdxTree::lastBefore(CdxNode* leaf, std::size_t pos)
{
    // The mirror of firstFrom: a position of 0 means nothing comes before it in this leaf.
    for (std::size_t steps = 0; pos == 0; ++steps) {
        if (leaf->left == kCdxNoPage)
            return std::nullopt;
        leaf = &siblingLeaf(leaf->left, steps);
        pos = leaf->count();
    }
    ref_.hintLeaf = leaf->offset;
    return entryAt(*leaf, pos - 1);
}

std::optional<KeyEntry> CdxTree::first()
{
    CdxNode* leaf = descend([](const CdxNode&) { return std::optional<std::size_t>(0); }, nullptr);
    // An empty tree is a root leaf with no entries, so the loop finds no right link and returns
    // nullopt.
    return firstFrom(leaf, 0);
}

std::optional<KeyEntry> CdxTree::last()
{
    CdxNode* leaf = descend([](const CdxNode& n) { return std::optional<std::size_t>(n.count() - 1); }, nullptr);
    return lastBefore(leaf, leaf->count());
}

// A damaged file can link back to earlier keys; answers that do not move in
// the asked direction are refused so that a walk always ends.
std::optional<KeyEntry> checkedStep(std::optional<KeyEntry> found, const KeyEntry& from, int direction)
{
    // Going forward, the entry found must compare greater than `from`; going backward it must
    // compare less. An equal entry is refused as well.
    if (found && compareEntry(found->key, found->recno, from.key, from.recno) * direction <= 0)
        corrupt("keys out of order");
    return found;
}

std::optional<KeyEntry> CdxTree::next(const KeyEntry& from)
{
    return checkedStep(nextUnchecked(from), from, 1);
}

std::optional<KeyEntry> CdxTree::nextUnchecked(const KeyEntry& from)
{
    // Answers from the remembered leaf when `from` lies within its first and last entries, with no
    // descent. The leaf and key-length checks refuse a hinted page that now holds something else.
    if (CdxNode* hint = ref_.hintLeaf == kCdxNoPage ? nullptr : pager_.cached(ref_.hintLeaf);
        hint && hint->leaf && hint->keyLength == ref_.keyLength && hint->count() > 0
        && compareAt(*hint, 0, from) <= 0 && compareAt(*hint, hint->count() - 1, from) >= 0)
        return firstFrom(hint, bound(*hint, from, true));
    CdxNode* leaf = descend(
        [&](const CdxNode& n) -> std::optional<std::size_t> {
            // The upper bound picks the first child whose last entry is greater than `from`. If
            // there is none, every entry is at most `from`, so there is no next entry.
            const std::size_t i = bound(n, from, true);
            return i < n.count() ? std::optional(i) : std::nullopt;
        },
        nullptr);
    return leaf ? firstFrom(leaf, bound(*leaf, from, true)) : std::nullopt;
}

std::optional<KeyEntry> CdxTree::prev(const KeyEntry& from)
{
    CdxNode* leaf = descend(
        [&](const CdxNode& n) { return std::optional(std::min(bound(n, from, false), n.count() - 1)); }, nullptr);
    return checkedStep(lastBefore(leaf, bound(*leaf, from, false)), from, -1);
}

std::optional<KeyEntry> CdxTree::seek(std::string_view prefix)
{
    // Stored keys are exactly `keyLength` bytes, so a longer prefix could never match one.
    prefix = prefix.substr(0, static_cast<std::size_t>(ref_.keyLength));
    CdxNode* leaf = descend(
        [&](const CdxNode& n) -> std::optional<std::size_t> {
            const std::size_t i = prefixBound(n, prefix);
            return i < n.count() ? std::optional(i) : std::nullopt;
        },
        nullptr);
    // The result is the first entry whose leading bytes are at or after the prefix. It need not
    // start with the prefix.
    return leaf ? firstFrom(leaf, prefixBound(*leaf, prefix)) : std::nullopt;
}

void CdxTree::leafRest(const KeyEntry& at, int direction, std::vector<KeyEntry>& out)
{
    // Works only inside the hinted leaf and never follows sibling links. If `at` is not found
    // there exactly, nothing is appended.
    const CdxNode* leaf = ref_.hintLeaf == kCdxNoPage ? nullptr : pager_.cached(ref_.hintLeaf);
    if (!leaf || !leaf->leaf || leaf->keyLength != ref_.keyLength)
        return;
    const std::size_t pos = bound(*leaf, at, false);
    if (pos >= leaf->count() || compareAt(*leaf, pos, at) != 0)
        return;
    if (direction > 0) {
        for (std::size_t i = pos + 1; i < leaf->count(); ++i)
            out.push_back(entryAt(*leaf, i));
    } else {
        // Going backward, entries are appended nearest first.
        for (std::size_t i = pos; i-- > 0;)
            out.push_back(entryAt(*leaf, i));
    }
}

void CdxTree::insert(const KeyEntry& entry)
{
    std::vector<Step> path;
    CdxNode* leaf = descend(
        [&](const CdxNode& n) { return std::optional(std::min(bound(n, entry, false), n.count() - 1)); }, &path);
    const std::size_t pos = bound(*leaf, entry, false);
    // An entry that is already present leaves the tree unchanged.
    if (pos < leaf->count() && compareAt(*leaf, pos, entry) == 0)
        return; // already there
    leaf->insert(pos, entry.key, entry.recno);
    pager_.markDirty(*leaf);
    fixUpwards(leaf, path);
}

// Restores the invariants from a changed node up to the root: splits what no
// longer fits, drops emptied pages, and sets each parent's key to the last key
// of its child.
void CdxTree::fixUpwards(CdxNode* node, std::vector<Step>& path)
{
    while (true) {
        CdxNode* right = nullptr;
        if (!cdxNodeFits(*node)) {
            // Splitting at `at` gives the tail to a new page linked in right after `node`; the old
            // right neighbour's left link is moved to the new page.
            const std::size_t at = splitPoint(*node);
            right = &pager_.allocate(node->keyLength, node->filler, node->leaf);
            node->moveTail(at, *right);
            right->left = node->offset;
            right->right = node->right;
            if (node->right != kCdxNoPage) {
                CdxNode& after = this->at(node->right);
                after.left = right->offset;
                pager_.markDirty(after);
            }
            node->right = right->offset;
            pager_.markDirty(*node);
        }
        if (path.empty()) {
            // At the root, a split grows a new root. An interior root with one child hands its
            // place to that child, and the loop goes on in case the child can collapse in turn.
            if (right)
                splitRoot(*node, *right);
            else if (!node->leaf && node->count() == 0) {
                node->leaf = true; // an emptied tree keeps its root page as an empty leaf
                node->children.clear();
                pager_.markDirty(*node);
            } else if (!node->leaf && node->count() == 1) {
                CdxNode& child = at(node->children[0]);
                child.root = true;
                child.left = child.right = kCdxNoPage;
                pager_.markDirty(child);
                ref_.root = child.offset;
                ref_.rootChanged = true;
                // This frees the old root's node. `node` is pointed at the child before it is used
                // again.
                pager_.release(node->offset);
                node = &child;
                continue;
            }
            return;
        }
        const Step step = path.back();
        path.pop_back();
        CdxNode& parent = *step.node;
        // An emptied page is unlinked from both neighbours and taken out of its parent. If the
        // parent is left empty, the next pass handles it the same way.
        if (node->count() == 0) {
            if (node->left != kCdxNoPage) {
                CdxNode& before = at(node->left);
                before.right = node->right;
                pager_.markDirty(before);
            }
            if (node->right != kCdxNoPage) {
                CdxNode& after = at(node->right);
                after.left = node->left;
                pager_.markDirty(after);
            }
            parent.erase(step.index);
            pager_.release(node->offset);
            pager_.markDirty(parent);
        } else {
            const std::size_t lastIndex = node->count() - 1;
            // The parent is only marked dirty when its key or record number really changes.
            if (parent.key(step.index) != node->key(lastIndex) || parent.recnos[step.index] != node->recnos[lastIndex]) {
                parent.setEntry(step.index, node->key(lastIndex), node->recnos[lastIndex]);
                pager_.markDirty(parent);
            }
            if (right) {
                // The new right half is entered just after `node`, keyed by its own last entry.
                parent.insert(step.index + 1, right->key(right->count() - 1), right->recnos[right->count() - 1],
                              right->offset);
                pager_.markDirty(parent);
            }
        }
        node = &parent;
    }
}

void CdxTree::splitRoot(CdxNode& oldRoot, CdxNode& right)
{
    CdxNode& root = pager_.allocate(oldRoot.keyLength, oldRoot.filler, false);
    root.root = true;
    oldRoot.root = false;
    right.root = false;
    for (CdxNode* child : {&oldRoot, &right})
        root.insert(root.count(), child->key(child->count() - 1), child->recnos[child->count() - 1], child->offset);
    ref_.root = root.offset;
    ref_.rootChanged = true;
}

bool CdxTree::remove(const KeyEntry& entry)
{
    std::vector<Step> path;
    CdxNode* leaf = descend(
        [&](const CdxNode& n) -> std::optional<std::size_t> {
            const std::size_t i = bound(n, entry, false);
            return i < n.count() ? std::optional(i) : std::nullopt;
        },
        &path);
    if (!leaf)
        return false;
    const std::size_t pos = bound(*leaf, entry, false);
    if (pos >= leaf->count() || compareAt(*leaf, pos, entry) != 0)
        return false;
    leaf->erase(pos);
    pager_.markDirty(*leaf);
    // fixUpwards may free this leaf, so the hint must not point at it afterwards.
    ref_.hintLeaf = kCdxNoPage;
    fixUpwards(leaf, path);
    return true;
}

std::vector<std::uint32_t> CdxTree::pages()
{
    std::vector<std::uint32_t> found;
    std::unordered_set<std::uint32_t> seen;
    std::vector<std::uint32_t> level{ref_.root};
    // Walks the tree level by level and lists the root first. This reads every page into the
    // cache.
    for (int depth = 0; !level.empty(); ++depth) {
        if (depth >= kMaxDepth)
            corrupt("tree too deep (a page loop?)");
        std::vector<std::uint32_t> below;
        for (auto offset : level) {
            const CdxNode& n = at(offset);
            if (!seen.insert(offset).second)
                corrupt("page used twice");
            found.push_back(offset);
            if (!n.leaf)
                below.insert(below.end(), n.children.begin(), n.children.end());
        }
        // A tree with more pages than `walkLimit` can only come from a loop.
        if (found.size() > walkLimit())
            corrupt("page loop");
        level = std::move(below);
    }
    return found;
}

CdxTreeLayout::CdxTreeLayout(int keyLength, char filler, KeyBlock sorted)
    : keyLength_(keyLength), filler_(filler), keys_(std::move(sorted))
{
    // Leaves packed full, then each interior level over the one below.
    CdxLeafSizer sizer(keyLength, filler);
    // Leaves are filled greedily. When an entry no longer fits, it starts a new leaf and is
    // measured with no previous key. For an empty block, `leafStarts_` ends as {0, 0}: one empty
    // root leaf.
    leafStarts_.push_back(0);
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const std::string_view previous = i > leafStarts_.back() ? keys_.key(i - 1) : std::string_view();
        if (!sizer.add(previous, keys_.key(i), keys_.recnos[i])) {
            leafStarts_.push_back(i);
            sizer.reset();
            sizer.add({}, keys_.key(i), keys_.recnos[i]);
        }
    }
    leafStarts_.push_back(keys_.size());
    levelSizes_.push_back(leafStarts_.size() - 1);
    const std::size_t capacity = cdxInteriorCapacity(keyLength);
    // Each interior level has the ceiling of the level below divided by the capacity. With 1000
    // leaves and a capacity of 100 the levels are 1000, 10 and 1, for 1011 pages.
    while (levelSizes_.back() > 1)
        levelSizes_.push_back((levelSizes_.back() + capacity - 1) / capacity);
    for (auto n : levelSizes_)
        pageCount_ += static_cast<std::uint32_t>(n);
}

io::BuildVector<char> CdxTreeLayout::place(std::uint32_t firstOffset)
{
    io::BuildVector<char> pages(std::size_t(pageCount_) * kCdxPageSize); // every byte written below
    const std::size_t capacity = cdxInteriorCapacity(keyLength_);
    const auto keyLength = static_cast<std::size_t>(keyLength_);
    // With a single level, the only leaf is also the root.
    const bool leafIsRoot = levelSizes_.size() == 1;
    // Each page of the level below: its offset and the index of its last key.
    std::vector<std::uint32_t> offsets;
    std::vector<std::size_t> lastKeys;
    std::uint32_t offset = firstOffset;
    char* page = pages.data();
    const std::size_t leaves = levelSizes_.front();
    for (std::size_t i = 0; i < leaves; ++i, page += kCdxPageSize) {
        const std::size_t from = leafStarts_[i], to = leafStarts_[i + 1];
        // Pages of one level are consecutive, so a page's neighbours sit one page before and one
        // page after it.
        const std::uint32_t left = i ? offset - kCdxPageSize : kCdxNoPage;
        const std::uint32_t right = i + 1 < leaves ? offset + kCdxPageSize : kCdxNoPage;
        encodeCdxLeaf({keys_.bytes.data() + from * keyLength, keys_.recnos.data() + from, to - from, keyLength_, filler_},
                      left, right, leafIsRoot, page);
        offsets.push_back(offset);
        lastKeys.push_back(to - 1);
        offset += kCdxPageSize;
    }
    for (std::size_t d = 1; d < levelSizes_.size(); ++d) {
        const std::size_t count = levelSizes_[d];
        std::vector<std::uint32_t> levelOffsets;
        std::vector<std::size_t> levelLastKeys;
        for (std::size_t i = 0; i < count; ++i, page += kCdxPageSize) {
            CdxNode node;
            node.offset = offset;
            node.leaf = false;
            node.root = d + 1 == levelSizes_.size();
            node.left = i ? offset - kCdxPageSize : kCdxNoPage;
            node.right = i + 1 < count ? offset + kCdxPageSize : kCdxNoPage;
            node.keyLength = keyLength_;
            node.filler = filler_;
            // Interior page `i` covers children `i*capacity` up to the end of the level below, and
            // each child is keyed by its last entry.
            for (std::size_t c = i * capacity; c < std::min((i + 1) * capacity, offsets.size()); ++c) {
                node.keys.append(keys_.key(lastKeys[c]));
                node.recnos.push_back(keys_.recnos[lastKeys[c]]);
                node.children.push_back(offsets[c]);
            }
            encodeCdxPage(node, page);
            levelOffsets.push_back(offset);
            // A page's last entry is the last entry of its last child, which its own parent then
            // uses.
            levelLastKeys.push_back(lastKeys[std::min((i + 1) * capacity, offsets.size()) - 1]);
            offset += kCdxPageSize;
        }
        offsets = std::move(levelOffsets);
        lastKeys = std::move(levelLastKeys);
    }
    // The top level has one page, which is the last page placed.
    root_ = offsets.front();
    // The keys are freed once placed, so place can be called only once for a layout.
    keys_ = KeyBlock{};
    return pages;
}

} // namespace vz::table
