/*
 * Reads and appends text memos in a block-based memo file. Its 512-byte header holds, big-endian,
 * the next free block in its first four bytes and the block size at byte 6. A memo is addressed by
 * block number: its block starts with an eight-byte head of type and length, followed by the text.
 * write places each memo at the next free block it trusts and then advances the pointer; block 0
 * stands for no memo.
 */
#include "platform/table/fpt_file.h"

#include "platform/table/byte_order.h"
#include "platform/table/table_error.h"

#include <array>

namespace vz::table {
namespace {

constexpr std::uint32_t kHeaderSize = 512;
constexpr std::uint32_t kTextType = 1;

[[noreturn]] void corrupt(const std::filesystem::path& path, const std::string& what)
{
    throw TableError(TableError::Kind::Corrupt, path.string() + ": memo file damaged: " + what, path);
}

} // namespace

FptFile FptFile::open(const std::filesystem::path& path)
{
    io::FileHandle file = io::FileHandle::open(path);
    std::array<unsigned char, 8> header{};
    if (file.readAt(0, header.data(), header.size()) != header.size() || file.size() < kHeaderSize)
        corrupt(path, "header too short");
    const std::uint32_t blockSize = readBigEndian(header.data() + 6, 2);
    if (blockSize == 0)
        corrupt(path, "block size 0");
    return FptFile(std::move(file), blockSize, path);
}

FptFile FptFile::create(const std::filesystem::path& path, std::uint32_t blockSize)
{
    io::FileHandle file = io::FileHandle::create(path);
    std::array<unsigned char, kHeaderSize> header{};
    // The first free block is the first one past the header: with 64-byte blocks, 512 / 64 gives
    // block 8; with 100-byte blocks it rounds up to 6.
    writeBigEndian(header.data(), (kHeaderSize + blockSize - 1) / blockSize, 4);
    writeBigEndian(header.data() + 6, blockSize, 2);
    file.writeAt(0, header.data(), header.size());
    return FptFile(std::move(file), blockSize, path);
}

std::string FptFile::read(std::uint32_t block) const
{
    if (block == 0)
        return {};
    const std::uint64_t offset = std::uint64_t(block) * blockSize_;
    const std::uint64_t size = file_.size();
    // The eight-byte head must lie wholly after the header and inside the file before it is read.
    if (offset < kHeaderSize || offset + 8 > size)
        corrupt(path_, "memo block " + std::to_string(block) + " outside the file");
    std::array<unsigned char, 8> head{};
    file_.readExactly(offset, head.data(), head.size());
    const std::uint32_t length = readBigEndian(head.data() + 4, 4);
    // The length is compared with the bytes left after the head, so offset + 8 + length cannot run
    // past the file.
    if (length > size - offset - 8)
        corrupt(path_, "memo at block " + std::to_string(block) + " longer than the file");
    std::string text(length, '\0');
    file_.readExactly(offset + 8, text.data(), length);
    return text;
}

std::uint32_t FptFile::write(std::string_view text)
{
    // Block 0 is what read() turns back into an empty text, so an empty memo takes no space.
    if (text.empty())
        return 0;
    std::array<unsigned char, 4> nextField{};
    file_.readExactly(0, nextField.data(), nextField.size());
    std::uint64_t block = readBigEndian(nextField.data(), 4);
    const std::uint64_t firstFree = (kHeaderSize + blockSize_ - 1) / blockSize_;
    const std::uint64_t end = (file_.size() + blockSize_ - 1) / blockSize_;
    // A next-free pointer inside the header or behind the end of the file is
    // not trusted: new memos go after everything that is there.
    if (block < firstFree || block < end)
        block = std::max(firstFree, end);
    // Head plus text is rounded up to whole blocks: 100 bytes of text in 64-byte blocks needs 108
    // bytes, so 2 blocks and 128 bytes are written.
    const std::uint64_t blocks = (8 + text.size() + blockSize_ - 1) / blockSize_;
    // Block numbers are stored in four bytes, so the pointer after this memo must still fit in 32
    // bits.
    if (block + blocks > 0xFFFFFFFFull)
        throw TableError(TableError::Kind::Io, path_.string() + ": memo file full", path_);
    std::array<unsigned char, 8> head{};
    writeBigEndian(head.data(), kTextType, 4);
    writeBigEndian(head.data() + 4, static_cast<std::uint32_t>(text.size()), 4);
    const std::uint64_t offset = block * blockSize_;
    std::string padded(blocks * blockSize_, '\0');
    std::copy(head.begin(), head.end(), padded.begin());
    std::copy(text.begin(), text.end(), padded.begin() + 8);
    file_.writeAt(offset, padded.data(), padded.size());
    // The pointer moves only after the memo's blocks are written.
    writeBigEndian(nextField.data(), static_cast<std::uint32_t>(block + blocks), 4);
    file_.writeAt(0, nextField.data(), nextField.size());
    return static_cast<std::uint32_t>(block);
}

} // namespace vz::table
