#pragma once
// The index lock of an index file in shared use, kept in step with its
// bracket state (cdx_bracket.h): a read bracket holds it shared, a write
// bracket exclusive. It is one byte range of the file that every process of
// ours takes, waited for up to the patience set; in exclusive use nothing is
// taken.
#include "platform/io/file_handle.h"
#include "platform/table/cdx_bracket.h"

#include <chrono>
#include <filesystem>

namespace vz::table {

class CdxIndexLock {
public:
    CdxIndexLock(const io::FileHandle& file, CdxBracket& bracket, const std::filesystem::path& path)
        : file_(file), bracket_(bracket), path_(path) {}

    // Takes the lock shared or exclusive, waiting while another process
    // holds it; TableError Busy when the patience runs out.
    void take(bool exclusive);
    // From the write lock down to the read lock (never refused: no other
    // process can hold the write lock meanwhile).
    void downgrade();
    // After a bracket ends: the read lock while read brackets remain, none
    // otherwise.
    void settle();
    void release();

    // How long take() waits before it gives up (10 s unless set).
    static void setPatience(std::chrono::milliseconds patience);

private:
    const io::FileHandle& file_;
    CdxBracket& bracket_;
    const std::filesystem::path& path_;
};

} // namespace vz::table
