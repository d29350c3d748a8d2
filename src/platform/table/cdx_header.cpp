/*
 * Turns a tag header of the index file into its fields and back, and tells from a header's leading
 * bytes whether the file carries the half-written mark. parseCdxHeader checks the size, the key
 * length and the two expression pool lengths before it reads anything that depends on them.
 * formatCdxHeader lays the same fields out in a zero-filled buffer. The setters patch the root,
 * free head or counter in a raw header already held.
 */
#include "platform/table/cdx_header.h"

#include "platform/table/byte_order.h"
#include "platform/table/cdx_page.h"
#include "platform/table/table_error.h"

#include <cstring>

namespace vz::table {
namespace {

// The text up to its NUL inside [at, at + length) of the pool.
std::string poolText(const std::string& raw, std::size_t at, std::size_t length)
{
    // substr clamps the length to what remains, and the cut at the first NUL means a pool with no
    // terminator keeps all its bytes.
    const std::string text = raw.substr(kCdxPoolAt + at, length); // the pools fit the header's second half
    return text.substr(0, text.find('\0'));
}

} // namespace

CdxHeader parseCdxHeader(const std::string& raw, std::uint32_t offset)
{
    // The exact size is required because every field below is read at a fixed offset with no
    // further bounds check.
    if (raw.size() != kCdxHeaderSize)
        throw TableError(TableError::Kind::Corrupt, "index header cut short");
    CdxHeader h;
    h.root = readLittleEndian(raw.data() + kCdxRootAt, 4);
    h.freeHead = readLittleEndian(raw.data() + kCdxFreeHeadAt, 4);
    // The counter alone is stored big-endian; setCdxHeaderCounter writes it the same way, so a
    // parse and format round trip keeps its value.
    h.counter = readBigEndian(raw.data() + kCdxCounterAt, 4);
    h.keyLength = static_cast<int>(readLittleEndian(raw.data() + kCdxKeyLengthAt, 2));
    h.options = static_cast<std::uint8_t>(raw[kCdxOptionsAt]);
    h.descending = readLittleEndian(raw.data() + kCdxDescendingAt, 2) != 0;
    if (h.keyLength < 1 || h.keyLength > kCdxMaxKeyLength)
        throw TableError(TableError::Kind::Corrupt,
                         "index header at " + std::to_string(offset) + ": bad key length " + std::to_string(h.keyLength));
    const std::size_t keyPool = readLittleEndian(raw.data() + kCdxKeyPoolLengthAt, 2);
    const std::size_t forPool = readLittleEndian(raw.data() + kCdxForPoolLengthAt, 2);
    // This is the same bound formatCdxHeader enforces, so both pools are read from inside the
    // header.
    if (keyPool + forPool > kCdxPoolAt)
        throw TableError(TableError::Kind::Corrupt, "index header at " + std::to_string(offset) + ": bad expressions");
    h.keyExpression = poolText(raw, 0, keyPool);
    // The for expression starts right after the key pool, so with a key pool of 5 it is read from
    // kCdxPoolAt + 5.
    h.forExpression = poolText(raw, keyPool, forPool);
    return h;
}

std::string formatCdxHeader(const CdxHeader& h)
{
    // Each pool counts one byte for its NUL, which the zero-filled buffer already provides. For
    // example, "NAME" with an empty for expression gives pools of 5 and 1, 6 bytes in all.
    const std::size_t keyPool = h.keyExpression.size() + 1;
    const std::size_t forPool = h.forExpression.size() + 1;
    if (keyPool + forPool > kCdxPoolAt)
        throw TableError(TableError::Kind::Usage, "index expression too long");
    std::string raw(kCdxHeaderSize, '\0');
    setCdxHeaderRoot(raw, h.root);
    setCdxHeaderFreeHead(raw, h.freeHead);
    setCdxHeaderCounter(raw, h.counter);
    writeLittleEndian(raw.data() + kCdxKeyLengthAt, static_cast<std::uint32_t>(h.keyLength), 2);
    raw[kCdxOptionsAt] = static_cast<char>(h.options);
    raw[kCdxSignatureAt] = 1; // signature
    writeLittleEndian(raw.data() + kCdxDescendingAt, h.descending ? 1 : 0, 2);
    // The expression length field gets the same value as the key pool length.
    writeLittleEndian(raw.data() + kCdxExpressionLengthAt, static_cast<std::uint32_t>(keyPool), 2);
    writeLittleEndian(raw.data() + kCdxForPoolLengthAt, static_cast<std::uint32_t>(forPool), 2);
    writeLittleEndian(raw.data() + kCdxKeyPoolLengthAt, static_cast<std::uint32_t>(keyPool), 2);
    std::memcpy(raw.data() + kCdxPoolAt, h.keyExpression.data(), h.keyExpression.size());
    std::memcpy(raw.data() + kCdxPoolAt + keyPool, h.forExpression.data(), h.forExpression.size());
    return raw;
}

bool cdxHalfWritten(std::string_view header)
{
    // A header too short to reach the mark's end never counts as half-written.
    return header.size() >= kCdxWritingMarkAt + 4 && header.compare(kCdxWritingMarkAt, 4, kCdxWritingMark, 4) == 0;
}

void setCdxHeaderRoot(std::string& raw, std::uint32_t root) { writeLittleEndian(raw.data() + kCdxRootAt, root, 4); }

void setCdxHeaderFreeHead(std::string& raw, std::uint32_t freeHead) { writeLittleEndian(raw.data() + kCdxFreeHeadAt, freeHead, 4); }

void setCdxHeaderCounter(std::string& raw, std::uint32_t counter)
{
    writeBigEndian(raw.data() + kCdxCounterAt, counter, 4);
}

} // namespace vz::table
