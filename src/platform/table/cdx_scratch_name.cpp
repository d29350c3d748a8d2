/*
 * Creates a new index file under a scratch name beside its target, writes its first bytes, and
 * deletes it again if that write throws. Later, appear renames it to the target, and settle either
 * renames it or removes it, never throwing.
 */
#include "platform/table/cdx_scratch_name.h"

#include "platform/table/table_error.h"

#include <system_error>

namespace vz::table {

CdxScratchName CdxScratchName::create(const std::filesystem::path& path, std::string_view bytes, io::FileHandle& handle)
{
    const auto scratch = io::siblingTempPath(path);
    handle = io::FileHandle::createScratch(scratch);
    try {
        handle.writeAt(0, bytes.data(), bytes.size());
    } catch (const TableError&) {
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from replacing the TableError that is
        // rethrown.
        std::filesystem::remove(scratch, ec);
        throw;
    }
    return CdxScratchName(scratch);
}

void CdxScratchName::appear(const std::filesystem::path& path)
{
    if (scratch_.empty())
        return;
    io::renameFile(scratch_, path);
    scratch_.clear();
}

// A failed rename turns into a removal, so the scratch name never outlives this call, whatever
// happens.
void CdxScratchName::settle(const std::filesystem::path& path, bool spoiled) noexcept
{
    if (scratch_.empty())
        return;
    try {
        if (!spoiled)
            io::renameFile(scratch_, path);
    } catch (const TableError&) {
        spoiled = true;
    }
    std::error_code ec;
    if (spoiled)
        std::filesystem::remove(scratch_, ec);
}

} // namespace vz::table
