#pragma once
// The 1024-byte headers of an index file: the file header (which is also the
// header of the tag directory) and one per tag.
#include "platform/table/cdx_file.h"

#include <cstdint>
#include <string>

namespace vz::table {

inline constexpr std::uint32_t kCdxHeaderSize = 1024;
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
bool cdxHalfWritten(const std::string& header);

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
std::uint32_t cdxHeaderCounter(const std::string& raw);

} // namespace vz::table
