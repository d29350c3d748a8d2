#pragma once
// An owned file descriptor with the reads and writes the table files need:
// whole positioned transfers that throw TableError instead of returning short.
#include <cstdint>
#include <filesystem>
#include <string>

namespace vz::table {

class FileHandle {
public:
    FileHandle() = default;
    // Opens read-write, or read-only when the file refuses writing. Throws
    // TableError NotFound or Io.
    static FileHandle open(const std::filesystem::path& path);
    // Creates (or truncates) a file for writing.
    static FileHandle create(const std::filesystem::path& path);
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();

    int fd() const { return fd_; }
    bool writable() const { return writable_; }
    std::uint64_t size() const;
    // Reads up to length bytes; returns how many the file had.
    std::size_t readAt(std::uint64_t offset, void* data, std::size_t length) const;
    void readExactly(std::uint64_t offset, void* data, std::size_t length) const; // Corrupt when short
    void writeAt(std::uint64_t offset, const void* data, std::size_t length);
    void truncate(std::uint64_t size);
    void sync();

private:
    FileHandle(int fd, bool writable, std::string name) : fd_(fd), writable_(writable), name_(std::move(name)) {}
    int fd_ = -1;
    bool writable_ = false;
    std::string name_;
};

} // namespace vz::table
