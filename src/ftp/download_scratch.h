#pragma once
// A download is written into a scratch file beside its target, named and held
// as the table engine's scratch files ("<target>.download.<pid>_<n>.tmp"
// under an exclusive open lock while it is written), and renamed over the
// target only once whole: a failed download leaves the earlier file as it
// was, and a process stopped midway leaves a scratch file no one holds,
// which removeDownloadLeftovers() takes away.
#include "platform/io/file_handle.h"

#include <QByteArray>

#include <cstdint>
#include <filesystem>

namespace vz::ftp {

class DownloadScratch {
public:
    // Creates the scratch file beside `target`; throws io::FileError.
    explicit DownloadScratch(std::filesystem::path target);
    // Removes the scratch file unless it took the target's name.
    ~DownloadScratch();
    DownloadScratch(const DownloadScratch&) = delete;
    DownloadScratch& operator=(const DownloadScratch&) = delete;

    // Appends the bytes; throws io::FileError.
    void write(const QByteArray& bytes);
    // Flushes the file to the disk and renames it over the target; throws io::FileError.
    void putInPlace();

private:
    std::filesystem::path target_;
    std::filesystem::path scratch_;
    io::FileHandle file_;
    std::uint64_t written_ = 0;
    bool placed_ = false;
};

// Removes the download scratch files of `folder` that no process holds.
void removeDownloadLeftovers(const std::filesystem::path& folder);

} // namespace vz::ftp
