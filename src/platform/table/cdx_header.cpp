#include "platform/table/cdx_header.h"

#include "platform/table/byte_order.h"
#include "platform/table/cdx_page.h"
#include "platform/table/table_error.h"

#include <cstring>

namespace vz::table {
namespace {

constexpr std::size_t kPool = 512;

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
    h.root = readLittleEndian(raw.data() + 0, 4);
    h.freeHead = readLittleEndian(raw.data() + 4, 4);
    h.counter = readBigEndian(raw.data() + 8, 4);
    h.keyLength = static_cast<int>(readLittleEndian(raw.data() + 12, 2));
    h.options = static_cast<std::uint8_t>(raw[14]);
    h.descending = readLittleEndian(raw.data() + 502, 2) != 0;
    if (h.keyLength < 1 || h.keyLength > kCdxMaxKeyLength)
        throw TableError(TableError::Kind::Corrupt,
                         "index header at " + std::to_string(offset) + ": bad key length " + std::to_string(h.keyLength));
    const std::size_t keyPool = readLittleEndian(raw.data() + 510, 2);
    const std::size_t forPool = readLittleEndian(raw.data() + 506, 2);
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
    writeLittleEndian(raw.data() + 12, static_cast<std::uint32_t>(h.keyLength), 2);
    raw[14] = static_cast<char>(h.options);
    raw[15] = 1; // signature
    writeLittleEndian(raw.data() + 502, h.descending ? 1 : 0, 2);
    writeLittleEndian(raw.data() + 504, static_cast<std::uint32_t>(keyPool), 2);
    writeLittleEndian(raw.data() + 506, static_cast<std::uint32_t>(forPool), 2);
    writeLittleEndian(raw.data() + 510, static_cast<std::uint32_t>(keyPool), 2);
    std::memcpy(raw.data() + kPool, h.keyExpression.data(), h.keyExpression.size());
    std::memcpy(raw.data() + kPool + keyPool, h.forExpression.data(), h.forExpression.size());
    return raw;
}

bool cdxHalfWritten(const std::string& header)
{
    return header.size() >= kCdxWritingMarkAt + 4 && header.compare(kCdxWritingMarkAt, 4, kCdxWritingMark, 4) == 0;
}

void setCdxHeaderRoot(std::string& raw, std::uint32_t root) { writeLittleEndian(raw.data() + 0, root, 4); }

void setCdxHeaderFreeHead(std::string& raw, std::uint32_t freeHead) { writeLittleEndian(raw.data() + 4, freeHead, 4); }

void setCdxHeaderCounter(std::string& raw, std::uint32_t counter)
{
    writeBigEndian(raw.data() + 8, counter, 4);
}

} // namespace vz::table
