/*
 * Carries out the scratch-then-rename download. The constructor creates the scratch file, write()
 * places each chunk at the running offset written_, putInPlace() syncs and renames, and the
 * destructor removes the scratch file unless placed_ shows the rename happened. The sweep
 * recognises a download's scratch file by the ".download" mark that ends the name io::scratchOf
 * gives back.
 */
#include "ftp/download_scratch.h"

#include "platform/io/file_error.h"
#include "platform/text/ascii_case.h"

#include <string_view>

namespace vz::ftp {
namespace {

namespace fs = std::filesystem;

// Set between the target's name and the scratch number, so that the sweep
// knows a download's scratch file from a table's.
constexpr std::string_view kMark = ".download";

bool isDownloadScratch(const std::string& name)
{
    const std::optional<std::string> of = io::scratchOf(name);
    // The name must be longer than the mark, so a target named only ".download" does not count,
    // and the mark is compared without regard to case.
    return of && of->size() > kMark.size()
        && text::equalsIgnoringCase(std::string_view(*of).substr(of->size() - kMark.size()), kMark);
}

} // namespace

DownloadScratch::DownloadScratch(fs::path target)
    : target_(std::move(target)),
      scratch_(io::siblingTempPath(target_.parent_path() / (target_.filename().string() + std::string(kMark)))),
      file_(io::FileHandle::createScratch(scratch_))
{
}

DownloadScratch::~DownloadScratch()
{
    if (placed_)
        return;
    std::error_code ignored;
    fs::remove(scratch_, ignored);
}

void DownloadScratch::write(const QByteArray& bytes)
{
    file_.writeAt(written_, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    written_ += static_cast<std::uint64_t>(bytes.size());
}

void DownloadScratch::putInPlace()
{
    file_.sync();
    io::renameFile(scratch_, target_);
    placed_ = true;
}

void removeDownloadLeftovers(const fs::path& folder) { io::removeUnheldFiles(folder, isDownloadScratch); }

} // namespace vz::ftp
