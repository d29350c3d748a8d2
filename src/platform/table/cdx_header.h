#pragma once
// The 1024-byte headers of an index file: the file header (which is also the
// header of the tag directory) and one per tag. Integers are little-endian
// except the change counter.
//
//   offset  size  header
//   0       4     root page
//   4       4     free-list head (file header; -1 or 0 when empty)
//   8       4     change counter, big-endian (file header)
//   12      2     key length
//   14      1     options (0x01 unique, 0x08 FOR clause, 0x20 compact, 0x40 compound)
//   15      1     signature (1)
//   16      8     free for an engine's own marks (ours: the writing mark at 20)
//   502     2     descending (1) or ascending (0)
//   504     2     expression length (written as the key pool's)
//   506     2     FOR expression pool length
//   510     2     key expression pool length
//   512     512   key expression, then FOR expression, each NUL-terminated

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vz::table {

inline constexpr std::uint32_t kCdxHeaderSize = 1024;
inline constexpr std::size_t kCdxRootAt = 0;
inline constexpr std::size_t kCdxFreeHeadAt = 4;
inline constexpr std::size_t kCdxCounterAt = 8;
inline constexpr std::size_t kCdxKeyLengthAt = 12;
inline constexpr std::size_t kCdxOptionsAt = 14;
inline constexpr std::size_t kCdxSignatureAt = 15;
inline constexpr std::size_t kCdxDescendingAt = 502;
inline constexpr std::size_t kCdxExpressionLengthAt = 504;
inline constexpr std::size_t kCdxForPoolLengthAt = 506;
inline constexpr std::size_t kCdxKeyPoolLengthAt = 510;
inline constexpr std::size_t kCdxPoolAt = 512;
// The bytes a writer changes and a reader re-reads to see others' changes:
// root, free list, counter, key length, options, signature and the marks.
inline constexpr std::size_t kCdxHeaderPrefix = 24;
inline constexpr int kCdxTagNameLength = 10;
inline constexpr std::uint8_t kCdxDirectoryOptions = 0xE0;
// File header bytes 20..23 while a write is under way (bytes 16..23 are free
// for an engine's own marks): set before the first change of a write and
// cleared by the header written last. The writer holds the index's write lock
// meanwhile, and sets it before it writes a record or swaps a table whose keys
// the write then brings in, so a file left with it was cut short somewhere in
// that write and needs a rebuild.
inline constexpr std::size_t kCdxWritingMarkAt = 20;
inline constexpr char kCdxWritingMark[4] = {'V', 'Z', 'W', '!'};
// Whether the header (or its first kCdxHeaderPrefix bytes) carries the mark.
bool cdxHalfWritten(std::string_view header);

struct CdxHeader {
    std::uint32_t root = 0;
    std::uint32_t freeHead = 0;
    std::uint32_t counter = 0; // big-endian on disk
    int keyLength = 0;
    std::uint8_t options = 0;
    bool descending = false;
    std::string keyExpression;
    std::string forExpression;
};

// Throws TableError Corrupt for a key length outside 1..240 or expressions
// that overflow their pool.
CdxHeader parseCdxHeader(const std::string& raw, std::uint32_t offset);
// A fresh header; `options` as the format defines (compact, compound, FOR).
std::string formatCdxHeader(const CdxHeader& header);

// Fields patched in place so that bytes other engines keep stay as they are.
void setCdxHeaderRoot(std::string& raw, std::uint32_t root);
void setCdxHeaderFreeHead(std::string& raw, std::uint32_t freeHead);
void setCdxHeaderCounter(std::string& raw, std::uint32_t counter);

} // namespace vz::table
