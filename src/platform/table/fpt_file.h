#pragma once
// A memo file (.FPT): a 512-byte header with the next free block and the block
// size (both big-endian), then memos of type 1 (text) with their length, each
// starting on a block. Old memos are never rewritten: a changed text goes to
// new blocks, so a crash leaves every committed memo readable.
#include "platform/io/file_handle.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vz::table {

class FptFile {
public:
    static constexpr std::uint32_t kDefaultBlockSize = 64;

    // Throws TableError NotFound or Corrupt.
    static FptFile open(const std::filesystem::path& path);
    static FptFile create(const std::filesystem::path& path, std::uint32_t blockSize = kDefaultBlockSize);

    // The text of the memo at a block; block 0 is the empty memo. Corrupt for
    // a block or length outside the file.
    std::string read(std::uint32_t block) const;
    // Stores a text and returns its first block (0 for an empty text).
    std::uint32_t write(std::string_view text);
    std::uint32_t blockSize() const { return blockSize_; }

private:
    FptFile(io::FileHandle file, std::uint32_t blockSize, std::filesystem::path path)
        : file_(std::move(file)), blockSize_(blockSize), path_(std::move(path)) {}
    io::FileHandle file_;
    std::uint32_t blockSize_;
    std::filesystem::path path_;
};

} // namespace vz::table
