#pragma once
// An owned file descriptor with the reads and writes the table files need:
// whole positioned transfers that throw FileError instead of returning short.
// Every call goes through the file system in use (file_system.h).
#include "platform/io/piece_reads.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace vz::io {

class FileHandle {
public:
    FileHandle() = default;
    // Opens read-write, or read-only when the file refuses writing. Throws
    // FileError NotFound or Io.
    static FileHandle open(const std::filesystem::path& path);
    // Creates (or truncates) a file for writing.
    static FileHandle create(const std::filesystem::path& path);
    // Creates a scratch file that is swapped in later (siblingTempPath), holding
    // an exclusive flock on it so that no other process takes it for a leftover.
    static FileHandle createScratch(const std::filesystem::path& path);
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();

    // Another handle on the same open file: it shares the file's open lock.
    FileHandle duplicate() const;

    int fd() const { return fd_; }
    bool writable() const { return readOnlyBecause_ == 0; }
    // Throws FileError Io, naming the file and why, when it was opened
    // read-only: before a write or a write lock, which the system would
    // refuse with no word of the reason.
    void requireWritable() const;
    std::uint64_t size() const;
    // Reads up to length bytes; returns how many the file had.
    std::size_t readAt(std::uint64_t offset, void* data, std::size_t length) const;
    void readExactly(std::uint64_t offset, void* data, std::size_t length) const; // Corrupt when short
    // Reads many small pieces together (piece_reads.h); throws FileError Io.
    void readPieces(std::span<PieceRead> pieces) const;
    void writeAt(std::uint64_t offset, const void* data, std::size_t length);
    void truncate(std::uint64_t size);
    void sync();

private:
    FileHandle(int fd, int readOnlyBecause, std::string name)
        : fd_(fd), readOnlyBecause_(readOnlyBecause), name_(std::move(name))
    {
    }
    // FileError Io for the errno of a failed call, naming the file and why.
    [[noreturn]] void failReading(const char* what) const;
    [[noreturn]] void failWriting() const;
    int fd_ = -1;
    int readOnlyBecause_ = 0; // the errno that refused writing; 0: writable
    std::string name_;
};

// A new file name beside path that no one else uses (for files swapped in):
// "<name>.<pid>_<n>.tmp".
std::filesystem::path siblingTempPath(const std::filesystem::path& path);
// Removes the scratch files beside path that a process stopped before it
// swapped them in: those named as siblingTempPath names them that no process
// holds any more.
void removeLeftoverScratch(const std::filesystem::path& path);
// The file name that siblingTempPath made `name` from; std::nullopt when
// `name` is not a scratch file's.
std::optional<std::string> scratchOf(const std::string& name);
// Removes the files of `folder` whose names `leftover` accepts and that no
// process holds: their writers hold an exclusive open lock on them (as
// FileHandle::createScratch does) until they are swapped in.
void removeUnheldFiles(const std::filesystem::path& folder, const std::function<bool(const std::string& name)>& leftover);

// The file an error about `path` names: a scratch file stands for the file
// it becomes (the operator knows that one), any other file for itself.
std::filesystem::path namedInErrors(const std::filesystem::path& path);

// Renames a file over another (atomic on one file system). Throws FileError Io.
void renameFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes a file; one that is not there is no failure. Throws FileError Io.
void removeFile(const std::filesystem::path& path);
// Copies a file's bytes into a new file `to` (replacing one of that name),
// written through to the disk. Throws FileError NotFound or Io.
void copyFile(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace vz::io
