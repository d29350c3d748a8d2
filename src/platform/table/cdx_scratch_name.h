#pragma once
// The life of a new index file under a scratch name: it is written beside the
// name it is to have and takes that name when its first write bracket has
// been written whole, or when it goes without one; one whose first bracket
// failed goes. So the name never shows a file whose first build was cut
// short: it is missing instead.
#include "platform/io/file_handle.h"

#include <filesystem>
#include <string_view>

namespace vz::table {

class CdxScratchName {
public:
    // A file kept under its own name: nothing to do.
    CdxScratchName() = default;
    // Creates the scratch file beside `path` holding `bytes` and opens it
    // into `handle`, with a scratch file's exclusive flock; it goes again when
    // the write fails.
    static CdxScratchName create(const std::filesystem::path& path, std::string_view bytes, io::FileHandle& handle);
    // The file takes its name (the first bracket was written whole); nothing
    // when it has it already.
    void appear(const std::filesystem::path& path);
    // Where the file goes: under its name unless `spoiled`, or when that
    // fails, away. Errors are swallowed (the file is missing then).
    void settle(const std::filesystem::path& path, bool spoiled) noexcept;
    bool pending() const { return !scratch_.empty(); }

private:
    explicit CdxScratchName(std::filesystem::path scratch) : scratch_(std::move(scratch)) {}
    std::filesystem::path scratch_; // empty once the file has its name
};

} // namespace vz::table
