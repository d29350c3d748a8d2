#pragma once
// One 512-byte node of a compact index B+tree, decoded: leaf nodes hold keys
// with record numbers (compressed on the page), interior nodes hold the last
// key of each child with its record number and the child's offset.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz::table {

inline constexpr std::uint32_t kCdxPageSize = 512;
inline constexpr std::uint32_t kCdxNoPage = 0xFFFFFFFF;
inline constexpr int kCdxMaxKeyLength = 240;

struct CdxNode {
    std::uint32_t offset = 0;
    bool leaf = true;
    bool root = false;
    std::uint32_t left = kCdxNoPage;
    std::uint32_t right = kCdxNoPage;
    int keyLength = 0;
    char filler = ' ';
    std::string keys;                   // count() keys of keyLength bytes, one after the other
    std::vector<std::uint32_t> recnos;  // one per key
    std::vector<std::uint32_t> children; // interior nodes: one per key
    // A leaf's stored key bytes and highest record number, once measured
    // (cdxNodeFits), kept up to date by insert and erase: the check after
    // each change of a page then costs two neighbours, not every key.
    mutable bool sized = false;
    mutable std::size_t keyBytes = 0;
    mutable std::uint32_t maxRecno = 0;
    // A leaf's page as this process last encoded it, and how many of its
    // leading and trailing entries are unchanged since (each with the key
    // before it): writing the leaf again encodes only the entries between,
    // as a shared append's blank entry comes and goes in one leaf at every
    // write. Pages read from a file keep no image: their bytes are always
    // this process's own encoding.
    mutable std::string image;
    mutable std::size_t sameHead = 0;
    mutable std::size_t sameTail = 0;

    std::size_t count() const { return recnos.size(); }
    std::string_view key(std::size_t i) const
    {
        return std::string_view(keys).substr(i * static_cast<std::size_t>(keyLength),
                                             static_cast<std::size_t>(keyLength));
    }
    void insert(std::size_t i, std::string_view key, std::uint32_t recno, std::uint32_t child = 0);
    void erase(std::size_t i);
    // Moves the entries from position `from` on into `into` (which must be empty).
    void moveTail(std::size_t from, CdxNode& into);
    // Replaces the key and record number at i (an interior entry's child stays).
    void setEntry(std::size_t i, std::string_view key, std::uint32_t recno);

private:
    // Entries from i on (`entries` of them) differ from the image.
    void changedAt(std::size_t i, std::size_t entries);
};

// (key, record number) order of the index.
int compareEntry(std::string_view keyA, std::uint32_t recA, std::string_view keyB, std::uint32_t recB);

// Decodes a page; throws TableError Corrupt for counts, sizes or bit layouts
// that do not fit the page or the key length.
CdxNode decodeCdxPage(const char* page, std::uint32_t offset, int keyLength, char filler);
// Encodes into 512 bytes; the node must fit (cdxNodeFits).
void encodeCdxPage(const CdxNode& node, char* page);
// The entries of one leaf as they lie in a flat block of keys.
struct CdxLeafEntries {
    const char* keys; // count keys of keyLength bytes, one after the other
    const std::uint32_t* recnos;
    std::size_t count;
    int keyLength;
    char filler;
};
// Encodes a leaf page straight from such a block; the entries must fit.
void encodeCdxLeaf(const CdxLeafEntries& leaf, std::uint32_t left, std::uint32_t right, bool root, char* page);
bool cdxNodeFits(const CdxNode& node);
// Interior entries per page for a key length.
std::size_t cdxInteriorCapacity(int keyLength);

// Leaf space accounting, for building pages entry by entry.
class CdxLeafSizer {
public:
    CdxLeafSizer(int keyLength, char filler) : keyLength_(keyLength), filler_(filler) {}
    // Adds an entry after `previous` (empty for the page's first key); false
    // (and nothing added) when it would not fit.
    bool add(std::string_view previous, std::string_view key, std::uint32_t recno);
    void reset() { keyBytes_ = 0; count_ = 0; maxRecno_ = 0; }

private:
    int keyLength_;
    char filler_;
    std::size_t keyBytes_ = 0;
    std::size_t count_ = 0;
    std::uint32_t maxRecno_ = 0;
};

} // namespace vz::table
