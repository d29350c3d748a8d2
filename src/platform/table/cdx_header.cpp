#include "platform/table/cdx_header.h"

#include "platform/table/cdx_page.h"
#include "platform/table/table_error.h"

#include <cstring>

namespace vz::table {
namespace {

constexpr std::size_t kPool = 512;

std::uint32_t readLe(const std::string& raw, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(raw[at + static_cast<std::size_t>(i)]);
    return v;
}

void writeLe(std::string& raw, std::size_t at, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i, v >>= 8)
        raw[at + static_cast<std::size_t>(i)] = static_cast<char>(v & 0xFF);
}

// The text up to its NUL inside [at, at + length) of the pool.
std::string poolText(const std::string& raw, std::size_t at, std::size_t length)
{
    const std::string text = raw.substr(kPool + at, length); // the pools fit the header's second half
    return text.substr(0, text.find('\0'));
}

} // namespace

CdxHeader parseCdxHeader(const std::string& raw, std::uint32_t offset)
{
    if (raw.size() != kCdxHeaderSize)
        throw TableError(TableError::Kind::Corrupt, "index header cut short");
    CdxHeader h;
    h.root = readLe(raw, 0, 4);
    h.freeHead = readLe(raw, 4, 4);
    h.counter = cdxHeaderCounter(raw);
    h.keyLength = static_cast<int>(readLe(raw, 12, 2));
    h.options = static_cast<std::uint8_t>(raw[14]);
    h.descending = readLe(raw, 502, 2) != 0;
    if (h.keyLength < 1 || h.keyLength > kCdxMaxKeyLength)
        throw TableError(TableError::Kind::Corrupt,
                         "index header at " + std::to_string(offset) + ": bad key length " + std::to_string(h.keyLength));
    const std::size_t keyPool = readLe(raw, 510, 2);
    const std::size_t forPool = readLe(raw, 506, 2);
    if (keyPool + forPool > kPool)
        throw TableError(TableError::Kind::Corrupt, "index header at " + std::to_string(offset) + ": bad expressions");
    h.keyExpression = poolText(raw, 0, keyPool);
    h.forExpression = poolText(raw, keyPool, forPool);
    return h;
}

std::string formatCdxHeader(const CdxHeader& h)
{
    const std::size_t keyPool = h.keyExpression.size() + 1;
    const std::size_t forPool = h.forExpression.size() + 1;
    if (keyPool + forPool > kPool)
        throw TableError(TableError::Kind::Usage, "index expression too long");
    std::string raw(kCdxHeaderSize, '\0');
    setCdxHeaderRoot(raw, h.root);
    setCdxHeaderFreeHead(raw, h.freeHead);
    setCdxHeaderCounter(raw, h.counter);
    writeLe(raw, 12, static_cast<std::uint32_t>(h.keyLength), 2);
    raw[14] = static_cast<char>(h.options);
    raw[15] = 1; // signature
    writeLe(raw, 502, h.descending ? 1 : 0, 2);
    writeLe(raw, 504, static_cast<std::uint32_t>(keyPool), 2);
    writeLe(raw, 506, static_cast<std::uint32_t>(forPool), 2);
    writeLe(raw, 510, static_cast<std::uint32_t>(keyPool), 2);
    std::memcpy(raw.data() + kPool, h.keyExpression.data(), h.keyExpression.size());
    std::memcpy(raw.data() + kPool + keyPool, h.forExpression.data(), h.forExpression.size());
    return raw;
}

bool cdxHalfWritten(const std::string& header)
{
    return header.size() >= kCdxWritingMarkAt + 4 && header.compare(kCdxWritingMarkAt, 4, kCdxWritingMark, 4) == 0;
}

void setCdxHeaderRoot(std::string& raw, std::uint32_t root) { writeLe(raw, 0, root, 4); }

void setCdxHeaderFreeHead(std::string& raw, std::uint32_t freeHead) { writeLe(raw, 4, freeHead, 4); }

void setCdxHeaderCounter(std::string& raw, std::uint32_t counter)
{
    for (int i = 0; i < 4; ++i)
        raw[8 + static_cast<std::size_t>(i)] = static_cast<char>((counter >> (8 * (3 - i))) & 0xFF);
}

std::uint32_t cdxHeaderCounter(const std::string& raw)
{
    return (readLe(raw, 8, 1) << 24) | (readLe(raw, 9, 1) << 16) | (readLe(raw, 10, 1) << 8) | readLe(raw, 11, 1);
}

} // namespace vz::table
