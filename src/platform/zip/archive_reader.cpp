#include "platform/zip/archive_files.h"

#include "platform/table/file_handle.h"
#include "platform/table/table_error.h"
#include "platform/zip/member_names.h"
#include "platform/zip/ordered_jobs.h"
#include "platform/zip/zip_handle.h"


#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <system_error>

namespace vz::zip {

namespace fs = std::filesystem;

namespace {

QString nameAt(zip_t* archive, zip_uint64_t index)
{
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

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
std::map<QString, zip_uint64_t> lastOfEachName(zip_t* archive)
{
    std::map<QString, zip_uint64_t> last;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        last[normalName(nameAt(archive, index)).toLower()] = index;
    }
    return last;
}

bool refused(zip_t* archive, zip_uint64_t index, const fs::path& folder)
{
    return storedAsLink(archive, index) || memberTarget(folder, nameAt(archive, index)).empty();
}

bool copyMember(zip_t* archive, zip_uint64_t index, table::FileHandle& out)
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
    } catch (const table::TableError&) {
        whole = false;
    }
    // Closing checks the member's checksum.
    return zip_fclose(member) == 0 && whole;
}

// Writes the member into a scratch file beside its target (named and held as
// the table engine's scratch files, so that one left by a killed restore is
// known and removed later) and swaps it in once whole and on disk.
bool writeMember(const fs::path& archive, zip_uint64_t index, const fs::path& target)
{
    ZipHandle zip(archive, ZIP_RDONLY); // one a thread: an open archive serves one thread
    if (!zip)
        return false;
    std::error_code error;
    if (namesFolder(nameAt(zip.get(), index))) {
        fs::create_directories(target, error);
        return !error;
    }
    fs::create_directories(target.parent_path(), error);
    if (error)
        return false;
    const fs::path scratch = table::siblingTempPath(target);
    try {
        table::FileHandle out = table::FileHandle::createScratch(scratch);
        if (copyMember(zip.get(), index, out)) {
            out.sync();
            table::renameFile(scratch, target);
            return true;
        }
    } catch (const table::TableError&) {
    }
    fs::remove(scratch, error);
    return false;
}

} // namespace

std::optional<QStringList> memberNames(const fs::path& archive)
{
    ZipHandle zip(archive, ZIP_RDONLY);
    if (!zip)
        return std::nullopt;
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names.append(nameAt(zip.get(), static_cast<zip_uint64_t>(i)));
    return names;
}

QStringList refusedMembers(const fs::path& archive, const fs::path& folder)
{
    QStringList names;
    ZipHandle zip(archive, ZIP_RDONLY);
    if (!zip)
        return names;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        if (refused(zip.get(), index, folder))
            names.append(nameAt(zip.get(), index));
    }
    return names;
}

bool extract(const fs::path& archive, const QStringList& names, const fs::path& folder,
             const FileProgress& progress)
{
    ZipHandle zip(archive, ZIP_RDONLY);
    if (!zip || names.isEmpty())
        return false;
    const std::map<QString, zip_uint64_t> last = lastOfEachName(zip.get());
    // One write a member, however often its name is listed.
    struct Write {
        zip_uint64_t index;
        fs::path target;
        bool written = false;
    };
    std::vector<Write> writes;
    std::vector<std::optional<std::size_t>> writeOf(static_cast<std::size_t>(names.size()));
    std::map<zip_uint64_t, std::size_t> writeOfMember;
    for (int i = 0; i < names.size(); ++i) {
        const auto found = last.find(normalName(names[i]).toLower());
        if (found == last.end() || refused(zip.get(), found->second, folder))
            continue;
        const auto [at, added] = writeOfMember.try_emplace(found->second, writes.size());
        if (added) {
            writes.push_back({found->second, memberTarget(folder, names[i])});
            // What a restore killed while writing this member left beside it.
            table::removeLeftoverScratch(writes.back().target);
        }
        writeOf[static_cast<std::size_t>(i)] = at->second;
    }
    // The members are written on the machine's cores; the progress hears of
    // each in the list's order as the writes end.
    OrderedJobs jobs(writes.size(), writes.size(), [&](std::size_t w) {
        writes[w].written = writeMember(archive, writes[w].index, writes[w].target);
    });
    bool allWritten = true;
    for (int i = 0; i < names.size(); ++i) {
        if (progress)
            progress(names[i], i + 1);
        const std::optional<std::size_t> write = writeOf[static_cast<std::size_t>(i)];
        if (write)
            jobs.take(*write);
        allWritten = allWritten && write && writes[*write].written;
    }
    return allWritten;
}

} // namespace vz::zip
