/*
 * Decodes and encodes 512-byte index pages. Interior pages hold fixed-width entries after a
 * 12-byte header: key, big-endian record number and child offset. Leaf pages hold one packed entry
 * per key after a 24-byte header: record number, duplicate count and trailing count. The remaining
 * key bytes of each leaf key are laid down backwards from the page end. CdxNode's edits keep the
 * cached leaf size and the counts of unchanged head and tail entries current, so cdxNodeFits stays
 * cheap and encodeCdxPage can copy unchanged entries from the node's last image.
 */
#include "platform/table/cdx_page.h"

#include "platform/invariant.h"
#include "platform/table/byte_order.h"
#include "platform/table/table_error.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vz::table {
namespace {

constexpr std::size_t kNodeHeader = 12;
// The leaf header extends the node header with free bytes (12..13), the record mask (14..17), the
// duplicate and trail masks (18, 19), the three bit widths (20..22) and the entry width (23).
constexpr std::size_t kLeafHeader = 24;
constexpr std::size_t kLeafSpace = kCdxPageSize - kLeafHeader; // 488
constexpr std::size_t kInteriorSpace = kCdxPageSize - kNodeHeader; // 500

[[noreturn]] void corrupt(std::uint32_t offset, const char* what)
{
    throw TableError(TableError::Kind::Corrupt,
                     "index page at " + std::to_string(offset) + ": " + what);
}

// Bits that hold a duplicate or trailing count of 0..keyLength.
int countBits(int keyLength) { return std::bit_width(static_cast<unsigned>(keyLength)); }

struct LeafLayout {
    int recBits, dcBits, bytes;
};

// Example: key length 10 gives 4 count bits, 8 for both counts. maxRecno 100000 needs 17 bits.
// Three bytes leave only 16, so four are used, and every spare bit goes to the record number:
// recBits 24.
LeafLayout leafLayout(int keyLength, std::uint32_t maxRecno)
{
    const int dc = countBits(keyLength);
    // At least one record bit, even when every record number is 0.
    const int need = std::max(1, static_cast<int>(std::bit_width(maxRecno)));
    int bytes = 3;
    while (bytes * 8 - 2 * dc < need)
        ++bytes;
    return {std::min(bytes * 8 - 2 * dc, 32), dc, bytes};
}

// Eight bytes of a key as one little-endian word: the lowest byte comes first.
std::uint64_t loadWord(const char* at)
{
    // Little-endian, so the lowest-address byte is the least significant. This is why
    // trailingFiller counts leading zeros and sharedPrefix counts trailing zeros.
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// A word stored as eight little-endian bytes.
void storeWord(char* at, std::uint64_t word)
{
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    std::memcpy(at, &word, 8);
}

// How a key is stored after `previous` (nullptr for a page's first key): the
// filler bytes dropped from its end and the leading bytes it shares with
// `previous`, which are not stored again.
struct KeyPacking {
    std::size_t trail, dup;
};

// The filler bytes at the end of a key, eight bytes a step (every leaf
// written packs each of its keys).
[[gnu::always_inline]] inline std::size_t trailingFiller(const char* key, std::size_t length, char filler)
{
    // The filler byte repeated in all eight bytes, so an XOR leaves zero bytes exactly where the
    // key holds filler.
    const std::uint64_t fill = 0x0101010101010101ull * static_cast<unsigned char>(filler);
    std::size_t trail = 0;
    // Scans whole words backwards from the key's end. In the first word that is not all filler,
    // the zero high bytes of the XOR are filler. Example: "AB" followed by six blanks gives 48
    // leading zero bits, so 6.
    for (; length - trail >= 8; trail += 8)
        if (const std::uint64_t diff = loadWord(key + length - trail - 8) ^ fill)
            return trail + static_cast<std::size_t>(std::countl_zero(diff)) / 8;
    // Bytes left over in front of the last whole word are checked one at a time.
    while (trail < length && key[length - 1 - trail] == filler)
        ++trail;
    return trail;
}

// The leading bytes two keys share, at most limit, eight bytes a step.
[[gnu::always_inline]] inline std::size_t sharedPrefix(const char* a, const char* b, std::size_t limit)
{
    std::size_t dup = 0;
    // The first nonzero XOR word's trailing zero bytes are the matching bytes at its start.
    for (; limit - dup >= 8; dup += 8)
        if (const std::uint64_t diff = loadWord(a + dup) ^ loadWord(b + dup))
            return dup + static_cast<std::size_t>(std::countr_zero(diff)) / 8;
    while (dup < limit && a[dup] == b[dup])
        ++dup;
    return dup;
}

[[gnu::always_inline]] inline KeyPacking packing(const char* previous, const char* key, std::size_t length, char filler)
{
    const std::size_t trail = trailingFiller(key, length, filler);
    // The shared prefix is limited to the bytes before the trailing filler, so dup + trail never
    // exceeds the key length. The first key of a page always gets dup 0.
    return {trail, previous ? sharedPrefix(previous, key, length - trail) : 0};
}

// Stored bytes of a key after `previous` on a leaf page.
std::size_t storedBytes(std::string_view previous, std::string_view key, char filler)
{
    // An empty previous view counts as "no previous key".
    const KeyPacking p = packing(previous.empty() ? nullptr : previous.data(), key.data(), key.size(), filler);
    return key.size() - p.trail - p.dup;
}

// The stored bytes of the key at i after the key before it (none for the first).
std::size_t storedAt(const CdxNode& node, std::size_t i)
{
    return storedBytes(i ? node.key(i - 1) : std::string_view(), node.key(i), node.filler);
}

// Measures lazily. Once sized, the totals are kept current by insert and erase. Every entry has
// the width set by the highest record number, so the size is count × width plus the stored key
// bytes, to be checked against 488.
std::size_t leafBytes(const CdxNode& node)
{
    if (!node.sized) {
        node.maxRecno = 0;
        node.keyBytes = 0;
        for (std::size_t i = 0; i < node.count(); ++i) {
            node.maxRecno = std::max(node.maxRecno, node.recnos[i]);
            node.keyBytes += storedAt(node, i);
        }
        node.sized = true;
    }
    return node.count() * static_cast<std::size_t>(leafLayout(node.keyLength, node.maxRecno).bytes) + node.keyBytes;
}

CdxNode decodeLeaf(const char* page, CdxNode node, std::size_t count)
{
    // The bit widths and entry width come from the page itself, not from leafLayout, so any valid
    // layout decodes.
    const int recBits = static_cast<unsigned char>(page[20]);
    const int dupBits = static_cast<unsigned char>(page[21]);
    const int trailBits = static_cast<unsigned char>(page[22]);
    const int bytes = static_cast<unsigned char>(page[23]);
    if (bytes < 1 || bytes > 8 || recBits > 32 || dupBits > 8 || trailBits > 8
        || recBits + dupBits + trailBits > bytes * 8)
        corrupt(node.offset, "bad leaf bit layout");
    if (count * static_cast<std::size_t>(bytes) > kLeafSpace)
        corrupt(node.offset, "too many keys");
    const auto keyLength = static_cast<std::size_t>(node.keyLength);
    // Room for the few keys a write adds, so that an insert moves no page.
    node.keys.reserve((count + 4) * keyLength);
    node.recnos.reserve(count + 4);
    node.keys.resize(count * keyLength);
    node.recnos.resize(count);
    // Stored key bytes are read backwards: the first key's bytes end at offset 512, and each later
    // key's bytes lie just below.
    std::size_t dataEnd = kCdxPageSize;
    const std::size_t entriesEnd = kLeafHeader + count * static_cast<std::size_t>(bytes);
    const std::uint64_t recMask = (std::uint64_t(1) << recBits) - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const char* e = page + kLeafHeader + i * static_cast<std::size_t>(bytes);
        const auto v = readLittleEndian<std::uint64_t>(e, bytes);
        const auto dup = static_cast<std::size_t>((v >> recBits) & ((1u << dupBits) - 1));
        const auto trail = static_cast<std::size_t>((v >> (recBits + dupBits)) & ((1u << trailBits) - 1));
        // A first key with duplicate bytes would copy from before the buffer.
        if (dup + trail > keyLength || (i == 0 && dup > 0))
            corrupt(node.offset, "bad key compression");
        const std::size_t stored = keyLength - dup - trail;
        // Key bytes must not reach down into the entry array.
        if (dataEnd < entriesEnd + stored)
            corrupt(node.offset, "keys overflow the page");
        dataEnd -= stored;
        char* key = node.keys.data() + i * keyLength;
        // Duplicate bytes come from the key decoded just before; trailing bytes become the filler.
        if (dup)
            std::memcpy(key, key - keyLength, dup);
        std::memcpy(key + dup, page + dataEnd, stored);
        std::memset(key + dup + stored, node.filler, trail);
        node.recnos[i] = static_cast<std::uint32_t>(v & recMask);
    }
    return node;
}

// Entries an earlier encoding of the same leaf holds as they are: `head`
// leading and `tail` trailing ones, with their key bytes.
struct LeafReuse {
    const char* image = nullptr;
    std::size_t head = 0, tail = 0;
    std::size_t headBytes = 0, tailBytes = 0;
    // imageDataEnd is the lowest offset of the image's key bytes, where the last entry's bytes
    // start.
    std::size_t imageCount = 0, imageDataEnd = 0;
};

// What of `node`'s image serves a page of that layout: nothing when the
// entries' width changed.
LeafReuse reusable(const CdxNode& node, const LeafLayout& layout)
{
    LeafReuse r;
    const char* image = node.image.data();
    // Reuse needs a full image with the same record bits, count bits and entry width. Otherwise
    // the copied entries would decode wrongly.
    if (node.image.size() != kCdxPageSize || static_cast<unsigned char>(image[20]) != layout.recBits
        || static_cast<unsigned char>(image[21]) != layout.dcBits || static_cast<unsigned char>(image[23]) != layout.bytes)
        return r;
    r.image = image;
    r.imageCount = readLittleEndian(image + 2, 2);
    r.head = std::min({node.sameHead, node.count(), r.imageCount});
    // Head and tail are bounded by the node and the image, so together they never exceed either
    // count.
    r.tail = std::min({node.sameTail, node.count() - r.head, r.imageCount - r.head});
    const auto entryBytes = static_cast<std::size_t>(layout.bytes);
    const std::uint64_t countMask = (std::uint64_t(1) << layout.dcBits) - 1;
    const auto storedOf = [&](std::size_t i) {
        // A whole word where the page has room for it: the bits read lie in the entry's bytes.
        const std::size_t at = kLeafHeader + i * entryBytes;
        // The 8-byte load may read into later entries, but the masks keep only this entry's bits.
        // Near the page end only the entry's own bytes are read.
        const std::uint64_t v = at + 8 <= kCdxPageSize ? loadWord(image + at)
                                                       : readLittleEndian<std::uint64_t>(image + at, layout.bytes);
        return static_cast<std::size_t>(node.keyLength) - ((v >> layout.recBits) & countMask)
            - ((v >> (layout.recBits + layout.dcBits)) & countMask);
    };
    for (std::size_t i = 0; i < r.head; ++i)
        r.headBytes += storedOf(i);
    for (std::size_t i = r.imageCount - r.tail; i < r.imageCount; ++i)
        r.tailBytes += storedOf(i);
    const std::size_t freeBytes = readLittleEndian(image + 12, 2);
    // Example: 100 free bytes with 20 entries of 4 bytes: 388 bytes used, 308 of them key bytes,
    // so key data starts at 204. The tail's key bytes were stored last and start there.
    r.imageDataEnd = kCdxPageSize - (kLeafSpace - freeBytes - r.imageCount * entryBytes);
    return r;
}

void encodeLeaf(const CdxLeafEntries& leaf, char* page, const CdxNode* earlier = nullptr)
{
    std::uint32_t maxRecno = 0;
    for (std::size_t i = 0; i < leaf.count; ++i)
        maxRecno = std::max(maxRecno, leaf.recnos[i]);
    const LeafLayout layout = leafLayout(leaf.keyLength, maxRecno);
    const auto keyLength = static_cast<std::size_t>(leaf.keyLength);
    const auto entryBytes = static_cast<std::size_t>(layout.bytes);
    const LeafReuse reuse = earlier ? reusable(*earlier, layout) : LeafReuse();
    // Each entry goes in as a whole word, the next entry overwriting its
    // upper bytes; the room after the last keeps the page's key bytes whole.
    char entries[kLeafSpace + 8];
    std::size_t dataEnd = kCdxPageSize - reuse.headBytes;
    if (reuse.head > 0) {
        std::memcpy(entries, reuse.image + kLeafHeader, reuse.head * entryBytes);
        // Head key bytes keep their offsets, since the bytes above them are the same.
        std::memcpy(page + dataEnd, reuse.image + dataEnd, reuse.headBytes);
    }
    // The first re-encoded key packs against the last reused key, just as in a full encoding.
    const char* previous = reuse.head > 0 ? leaf.keys + (reuse.head - 1) * keyLength : nullptr;
    const std::size_t middleEnd = leaf.count - reuse.tail;
    for (std::size_t i = reuse.head; i < middleEnd; ++i) {
        const char* key = leaf.keys + i * keyLength;
        const KeyPacking p = packing(previous, key, keyLength, leaf.filler);
        const std::size_t stored = keyLength - p.trail - p.dup;
        dataEnd -= stored;
        std::memcpy(page + dataEnd, key + p.dup, stored);
        // Record number in the low bits, duplicate count above it, trailing count above that. The
        // next entry's word overwrites this word's upper bytes.
        storeWord(entries + i * entryBytes, leaf.recnos[i] | (std::uint64_t(p.dup) << layout.recBits)
                                                | (std::uint64_t(p.trail) << (layout.recBits + layout.dcBits)));
        previous = key;
    }
    // The tail is copied after the middle, so its entries overwrite the spill of the last middle
    // word. Its duplicate counts still hold because each tail entry is unchanged along with the
    // key before it.
    if (reuse.tail > 0) {
        std::memcpy(entries + middleEnd * entryBytes,
                    reuse.image + kLeafHeader + (reuse.imageCount - reuse.tail) * entryBytes, reuse.tail * entryBytes);
        dataEnd -= reuse.tailBytes;
        std::memcpy(page + dataEnd, reuse.image + reuse.imageDataEnd, reuse.tailBytes);
    }
    std::memcpy(page + kLeafHeader, entries, leaf.count * entryBytes);
    const std::size_t used = kCdxPageSize - dataEnd + leaf.count * static_cast<std::size_t>(layout.bytes);
    // Free space is what remains of 488 after the entries and the key bytes.
    writeLittleEndian(page + 12, kLeafSpace - used, 2);
    writeLittleEndian(page + 14, (std::uint64_t(1) << layout.recBits) - 1, 4);
    page[18] = static_cast<char>((1u << layout.dcBits) - 1);
    page[19] = static_cast<char>((1u << layout.dcBits) - 1);
    page[20] = static_cast<char>(layout.recBits);
    page[21] = static_cast<char>(layout.dcBits);
    // Trailing counts use the same width as duplicate counts.
    page[22] = static_cast<char>(layout.dcBits);
    page[23] = static_cast<char>(layout.bytes);
}

void encodeHeader(bool leaf, bool root, std::size_t count, std::uint32_t left, std::uint32_t right, char* page)
{
    // The whole page is zeroed, so bytes that no field covers are always 0.
    std::memset(page, 0, kCdxPageSize);
    // Attribute bit 2 marks a leaf and bit 1 the root; decodeCdxPage rejects any other bits.
    writeLittleEndian(page, (leaf ? 2 : 0) | (root ? 1 : 0), 2);
    writeLittleEndian(page + 2, count, 2);
    writeLittleEndian(page + 4, left, 4);
    writeLittleEndian(page + 8, right, 4);
}

} // namespace

void CdxNode::insert(std::size_t i, std::string_view key, std::uint32_t recno, std::uint32_t child)
{
    VZ_ASSERT(key.size() == static_cast<std::size_t>(keyLength));
    const bool after = i < count();
    // The entry at i moves to i + 1 behind the new key. Its old size is removed here and measured
    // again after the insert.
    if (sized && after)
        keyBytes -= storedAt(*this, i);
    keys.insert(i * static_cast<std::size_t>(keyLength), key.data(), static_cast<std::size_t>(keyLength));
    recnos.insert(recnos.begin() + static_cast<std::ptrdiff_t>(i), recno);
    if (!leaf)
        children.insert(children.begin() + static_cast<std::ptrdiff_t>(i), child);
    changedAt(i, 2); // the new entry and the one after it, now after another key
    if (sized) {
        keyBytes += storedAt(*this, i) + (after ? storedAt(*this, i + 1) : 0);
        // maxRecno only grows here; a larger record number can widen every entry.
        maxRecno = std::max(maxRecno, recno);
    }
}

void CdxNode::erase(std::size_t i)
{
    const bool after = i + 1 < count();
    // Taken before the erase, because the scan below is needed only when the largest record number
    // leaves.
    const bool highest = recnos[i] >= maxRecno;
    if (sized)
        keyBytes -= storedAt(*this, i) + (after ? storedAt(*this, i + 1) : 0);
    keys.erase(i * static_cast<std::size_t>(keyLength), static_cast<std::size_t>(keyLength));
    recnos.erase(recnos.begin() + static_cast<std::ptrdiff_t>(i));
    if (!leaf)
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
    changedAt(i, 1); // the entry that now follows another key
    if (sized && after)
        keyBytes += storedAt(*this, i);
    // The highest record number going (as a shared append's blank entry
    // does at its commit) sets the entries' width anew: the record numbers
    // alone are scanned, not the keys.
    if (sized && highest)
        maxRecno = recnos.empty() ? 0 : *std::max_element(recnos.begin(), recnos.end());
}

void CdxNode::moveTail(std::size_t from, CdxNode& into)
{
    // Both nodes are measured again at their next fit check. The target's image is cleared because
    // none of its entries match it, and this node keeps no unchanged tail.
    sized = into.sized = false;
    sameHead = std::min(sameHead, from);
    sameTail = 0;
    into.image.clear();
    const auto at = static_cast<std::ptrdiff_t>(from);
    into.keys.assign(keys, from * static_cast<std::size_t>(keyLength));
    keys.resize(from * static_cast<std::size_t>(keyLength));
    into.recnos.assign(recnos.begin() + at, recnos.end());
    recnos.resize(from);
    if (!leaf) {
        into.children.assign(children.begin() + at, children.end());
        children.resize(from);
    }
}

void CdxNode::setEntry(std::size_t i, std::string_view key, std::uint32_t recno)
{
    VZ_ASSERT(key.size() == static_cast<std::size_t>(keyLength));
    // A whole rescan is left to the next fit check, since the key change may alter its own and its
    // follower's packing.
    sized = false;
    keys.replace(i * static_cast<std::size_t>(keyLength), static_cast<std::size_t>(keyLength), key);
    recnos[i] = recno;
    changedAt(i, 2);
}

void CdxNode::changedAt(std::size_t i, std::size_t entries)
{
    sameHead = std::min(sameHead, i);
    // The inner min keeps the subtraction from underflowing. Example: after an insert at 3 with 10
    // entries, sameTail is at most 10 − 5 = 5.
    sameTail = std::min(sameTail, count() - std::min(count(), i + entries));
}

int compareEntry(std::string_view keyA, std::uint32_t recA, std::string_view keyB, std::uint32_t recB)
{
    // Keys compare first; the record number breaks ties, so equal keys keep record order.
    if (const int c = keyA.compare(keyB))
        return c < 0 ? -1 : 1;
    return recA < recB ? -1 : (recA > recB ? 1 : 0);
}

std::size_t cdxInteriorCapacity(int keyLength)
{
    // Example: key length 10 gives 500 / 18 = 27 entries.
    return kInteriorSpace / (static_cast<std::size_t>(keyLength) + 8);
}

bool cdxNodeFits(const CdxNode& node)
{
    if (node.leaf)
        return leafBytes(node) <= kLeafSpace;
    return node.count() <= cdxInteriorCapacity(node.keyLength);
}

CdxNode decodeCdxPage(const char* page, std::uint32_t offset, int keyLength, char filler)
{
    CdxNode node;
    node.offset = offset;
    node.keyLength = keyLength;
    node.filler = filler;
    const std::uint32_t attr = readLittleEndian(page, 2);
    // Values above 3 carry attribute bits this format does not use.
    if (attr > 3)
        corrupt(offset, "bad node attributes");
    node.leaf = (attr & 2) != 0;
    node.root = (attr & 1) != 0;
    const std::size_t count = readLittleEndian(page + 2, 2);
    node.left = readLittleEndian(page + 4, 4);
    node.right = readLittleEndian(page + 8, 4);
    if (node.leaf)
        return decodeLeaf(page, std::move(node), count);
    const auto entry = static_cast<std::size_t>(keyLength) + 8;
    // Interior entries are fixed width, so the count alone bounds their size.
    if (count * entry > kInteriorSpace)
        corrupt(offset, "too many keys");
    node.keys.reserve(count * static_cast<std::size_t>(keyLength));
    for (std::size_t i = 0; i < count; ++i) {
        const char* e = page + kNodeHeader + i * entry;
        node.keys.append(e, static_cast<std::size_t>(keyLength));
        node.recnos.push_back(readBigEndian(e + keyLength, 4));
        node.children.push_back(readBigEndian(e + keyLength + 4, 4));
    }
    return node;
}

void encodeCdxPage(const CdxNode& node, char* page)
{
    VZ_ASSERT(node.keyLength >= 1 && node.keyLength <= kCdxMaxKeyLength);
    VZ_ASSERT(node.keys.size() == node.count() * static_cast<std::size_t>(node.keyLength));
    VZ_ASSERT(node.children.size() == (node.leaf ? 0 : node.count()));
    VZ_ASSERT(cdxNodeFits(node));
    // A page never links to itself, and a root has no siblings.
    VZ_ASSERT(node.left != node.offset && node.right != node.offset);
    VZ_ASSERT(!node.root || (node.left == kCdxNoPage && node.right == kCdxNoPage));
    encodeHeader(node.leaf, node.root, node.count(), node.left, node.right, page);
    if (node.leaf) {
        // The node itself serves as the earlier encoding, so unchanged head and tail entries are
        // copied from its image.
        encodeLeaf({node.keys.data(), node.recnos.data(), node.count(), node.keyLength, node.filler}, page, &node);
        node.image.assign(page, kCdxPageSize);
        // After encoding, the image matches the node, so every entry counts as unchanged.
        node.sameHead = node.sameTail = node.count();
        return;
    }
    // Interior pages are written in full each time; only leaves reuse an image.
    const auto keyLength = static_cast<std::size_t>(node.keyLength);
    for (std::size_t i = 0; i < node.count(); ++i) {
        char* e = page + kNodeHeader + i * (keyLength + 8);
        std::memcpy(e, node.key(i).data(), keyLength);
        writeBigEndian(e + keyLength, node.recnos[i], 4);
        writeBigEndian(e + keyLength + 4, node.children[i], 4);
    }
}

void encodeCdxLeaf(const CdxLeafEntries& leaf, std::uint32_t left, std::uint32_t right, bool root, char* page)
{
    encodeHeader(true, root, leaf.count, left, right, page);
    // No earlier image, so every entry is packed anew.
    encodeLeaf(leaf, page);
}

bool CdxLeafSizer::add(std::string_view previous, std::string_view key, std::uint32_t recno)
{
    // The highest record number including this entry sets the width, because a larger one can
    // widen every entry already counted.
    const std::size_t stored = storedBytes(previous, key, filler_);
    const std::uint32_t maxRecno = std::max(maxRecno_, recno);
    const auto bytes = static_cast<std::size_t>(leafLayout(keyLength_, maxRecno).bytes);
    if ((count_ + 1) * bytes + keyBytes_ + stored > kLeafSpace)
        return false;
    // The totals change only once the entry is known to fit.
    ++count_;
    keyBytes_ += stored;
    maxRecno_ = maxRecno;
    return true;
}

} // namespace vz::table
