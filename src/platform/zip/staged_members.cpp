#include "platform/zip/staged_members.h"

#include "platform/io/file_error.h"
#include "platform/zip/member_names.h"
#include "platform/zip/ordered_jobs.h"
#include "platform/zip/zip_handle.h"

#include <map>
#include <string>
#include <sys/stat.h>
#include <system_error>

namespace vz::zip {

namespace fs = std::filesystem;

namespace {

// A member stored as a symbolic link (by a Unix writer).
bool storedAsLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// The last member of each name, separators and case aside: the newest copy.
std::map<QString, zip_uint64_t> lastOfEachName(const ZipHandle& zip)
{
    std::map<QString, zip_uint64_t> last;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        last[normalName(zip.nameAt(index)).toLower()] = index;
    }
    return last;
}

bool copyMember(zip_t* archive, zip_uint64_t index, io::FileHandle& out)
{
    zip_file_t* member = zip_fopen_index(archive, index, 0);
    if (!member)
        return false;
    static constexpr zip_uint64_t kChunk = 1 << 20;
    std::string buffer(kChunk, '\0');
    std::uint64_t offset = 0;
    bool whole = true;
    try {
        for (zip_int64_t got; (got = zip_fread(member, buffer.data(), kChunk)) != 0; offset += got) {
            if (got < 0) {
                whole = false;
                break;
            }
            out.writeAt(offset, buffer.data(), static_cast<std::size_t>(got));
        }
    } catch (const io::FileError&) {
        whole = false;
    }
    // Closing checks the member's checksum.
    return zip_fclose(member) == 0 && whole;
}

// One member's write: its scratch file, held, once whole and on disk.
struct Write {
    zip_uint64_t index = 0;
    QString name;
    fs::path target;
    fs::path scratch;
    io::FileHandle file;
    bool written = false;
};

void writeMember(const fs::path& archive, Write& write)
{
    ZipHandle zip(archive, ZIP_RDONLY); // one a thread: an open archive serves one thread
    if (!zip)
        return;
    if (namesFolder(zip.nameAt(write.index))) {
        write.written = true;
        return;
    }
    write.scratch = io::siblingTempPath(write.target);
    try {
        io::FileHandle out = io::FileHandle::createScratch(write.scratch);
        if (copyMember(zip.get(), write.index, out)) {
            out.sync();
            write.file = std::move(out);
            write.written = true;
            return;
        }
    } catch (const io::FileError&) {
    }
    std::error_code error;
    fs::remove(write.scratch, error);
    write.scratch.clear();
}

} // namespace

std::optional<StagedMembers> StagedMembers::stage(const fs::path& archive, const QStringList& names,
                                                  const fs::path& folder, const FileProgress& progress)
{
    ZipHandle zip(archive, ZIP_RDONLY);
    if (!zip || names.isEmpty())
        return std::nullopt;
    StagedMembers staged;
    const std::map<QString, zip_uint64_t> last = lastOfEachName(zip);
    std::vector<Write> writes;
    std::vector<std::optional<std::size_t>> writeOf(static_cast<std::size_t>(names.size()));
    std::map<zip_uint64_t, std::size_t> writeOfMember;
    for (int i = 0; i < names.size(); ++i) {
        const auto found = last.find(normalName(names[i]).toLower());
        if (found == last.end() || storedAsLink(zip.get(), found->second))
            continue;
        const fs::path target = memberTarget(folder, names[i]);
        if (target.empty())
            continue;
        const auto [at, added] = writeOfMember.try_emplace(found->second, writes.size());
        if (added) {
            // The folders the name holds, each one made remembered so that a
            // restore refused takes them away again.
            const fs::path made = namesFolder(names[i]) ? target : target.parent_path();
            std::vector<fs::path> missing;
            std::error_code error;
            for (fs::path way = made; way != folder && !fs::exists(way, error); way = way.parent_path())
                missing.insert(missing.begin(), way);
            if (!fs::create_directories(made, error) && error)
                continue;
            staged.madeFolders_.insert(staged.madeFolders_.end(), missing.begin(), missing.end());
            // What a restore killed while writing this member left beside it.
            io::removeLeftoverScratch(target);
            writes.push_back({found->second, names[i], target, {}, {}, false});
        }
        writeOf[static_cast<std::size_t>(i)] = at->second;
    }
    // The members are written on the machine's cores; the progress hears of
    // each in the list's order as the writes end.
    {
        OrderedJobs jobs(writes.size(), writes.size(), [&](std::size_t w) { writeMember(archive, writes[w]); });
        for (int i = 0; i < names.size(); ++i) {
            if (progress)
                progress(names[i], i + 1);
            const std::optional<std::size_t> write = writeOf[static_cast<std::size_t>(i)];
            if (write)
                jobs.take(*write);
            if (!write || !writes[*write].written)
                staged.failed_.append(names[i]);
        }
    }
    for (Write& write : writes)
        if (write.written)
            staged.written_.push_back({write.name, write.target, write.scratch, std::move(write.file)});
    return staged;
}

StagedMembers::~StagedMembers()
{
    if (swapped_)
        return;
    std::error_code error;
    for (Member& member : written_) {
        if (member.scratch.empty())
            continue;
        fs::remove(member.scratch, error);
        member.file = {};
    }
    // Only folders still empty go.
    for (auto made = madeFolders_.rbegin(); made != madeFolders_.rend(); ++made)
        fs::remove(*made, error);
}

bool StagedMembers::swapIn()
{
    swapped_ = true;
    bool all = true;
    for (Member& member : written_) {
        if (member.scratch.empty())
            continue;
        try {
            io::renameFile(member.scratch, member.target);
        } catch (const io::FileError&) {
            std::error_code error;
            fs::remove(member.scratch, error);
            all = false;
        }
    }
    // Held until every member is in, so that no station opens one meanwhile.
    for (Member& member : written_)
        member.file = {};
    return all;
}

} // namespace vz::zip
