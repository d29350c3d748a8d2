#include "platform/zip/staged_members.h"

#include "platform/io/file_error.h"
#include "platform/io/file_error.h"
#include "platform/zip/member_names.h"
#include "platform/zip/ordered_jobs.h"
#include "platform/zip/zip_handle.h"

#include <algorithm>
#include <cstdint>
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

using Refusal = StagedMembers::Refusal;

// Copies the member into `out`, never past the size its entry declares: a
// member that inflates further is damaged, and so is one whose checksum
// fails (checked at its end, before it counts as written).
bool copyMember(zip_t* archive, zip_uint64_t index, std::uint64_t declared, io::FileHandle& out)
{
    zip_file_t* member = zip_fopen_index(archive, index, 0);
    if (!member)
        return false;
    static constexpr std::uint64_t kChunk = 1 << 20;
    std::string buffer(kChunk, '\0');
    std::uint64_t offset = 0;
    bool whole = true;
    try {
        for (;;) {
            // One byte past the declared size is asked for, to see whether there is more.
            const std::uint64_t asked = std::min(kChunk, declared - offset + 1);
            const zip_int64_t got = zip_fread(member, buffer.data(), asked);
            if (got == 0)
                break;
            if (got < 0 || offset + static_cast<std::uint64_t>(got) > declared) {
                whole = false;
                break;
            }
            out.writeAt(offset, buffer.data(), static_cast<std::size_t>(got));
            offset += static_cast<std::uint64_t>(got);
        }
    } catch (const io::FileError&) {
        zip_fclose(member); // the disk refused the copy: its caller tells why
        throw;
    }
    // Closing checks the member's checksum, at its end.
    return zip_fclose(member) == 0 && whole && offset == declared;
}

// One member's write: its scratch file, held, once whole and on disk.
struct Write {
    zip_uint64_t index = 0;
    std::uint64_t size = 0; // declared
    QString name;
    fs::path target;
    fs::path scratch;
    io::FileHandle file;
    std::optional<Refusal> refusal; // why it is not written, once known
};

Refusal refusal(const QString& name, Refusal::Why why)
{
    Refusal refused;
    refused.name = name;
    refused.why = why;
    return refused;
}

Refusal notWritten(const QString& name, const fs::path& file, int error)
{
    Refusal refused = refusal(name, Refusal::Why::NotWritten);
    refused.file = file;
    refused.error = error;
    return refused;
}

void writeMember(const fs::path& archive, Write& write)
{
    ZipHandle zip(archive, ZIP_RDONLY); // one a thread: an open archive serves one thread
    if (!zip) {
        write.refusal = refusal(write.name, Refusal::Why::Damaged);
        return;
    }
    if (namesFolder(zip.nameAt(write.index)))
        return;
    write.scratch = io::siblingTempPath(write.target);
    try {
        io::FileHandle out = io::FileHandle::createScratch(write.scratch);
        if (copyMember(zip.get(), write.index, write.size, out)) {
            out.sync();
            write.file = std::move(out);
            return;
        }
        write.refusal = refusal(write.name, Refusal::Why::Damaged);
    } catch (const io::FileError& error) {
        // The disk refused it: named by its target, the file the operator knows.
        write.refusal = notWritten(write.name, write.target, error.systemError());
    }
    std::error_code error;
    fs::remove(write.scratch, error);
    write.scratch.clear();
}

// The size the member's entry declares; std::nullopt when it declares none.
std::optional<std::uint64_t> declaredSize(zip_t* archive, zip_uint64_t index)
{
    zip_stat_t stat;
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    return stat.size;
}

// What is left on the disk of `folder` for the members not yet counted;
// nullptr when the system does not tell.
std::uint64_t* roomOn(std::map<dev_t, std::uint64_t>& room, const fs::path& folder)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return nullptr;
    const auto known = room.find(info.st_dev);
    if (known != room.end())
        return &known->second;
    std::error_code error;
    const fs::space_info space = fs::space(folder, error);
    if (error)
        return nullptr;
    return &room.emplace(info.st_dev, space.available).first->second;
}

} // namespace

std::optional<StagedMembers> StagedMembers::stage(const fs::path& archive, const QStringList& names,
                                                  const fs::path& folder, std::uint64_t largest,
                                                  const FileProgress& progress)
{
    ZipHandle zip(archive, ZIP_RDONLY);
    if (!zip || names.isEmpty())
        return std::nullopt;
    StagedMembers staged;
    const std::map<QString, zip_uint64_t> last = lastOfEachName(zip);
    // The room the staged copies may take on each disk: they all stand
    // beside their targets at once before any is swapped in.
    std::map<dev_t, std::uint64_t> room;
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
        writeOf[static_cast<std::size_t>(i)] = at->second;
        if (!added)
            continue;
        Write& write = writes.emplace_back();
        write.index = found->second;
        write.name = names[i];
        write.target = target;
        const std::optional<std::uint64_t> size = declaredSize(zip.get(), found->second);
        write.size = size.value_or(0);
        if (!size) {
            write.refusal = refusal(names[i], Refusal::Why::Damaged);
        } else if (*size > largest) {
            write.refusal = refusal(names[i], Refusal::Why::TooLarge);
            write.refusal->size = *size;
            write.refusal->limit = largest;
        }
        if (write.refusal)
            continue;
        // The folders the name holds, each one made remembered so that a
        // restore refused takes them away again.
        const fs::path made = namesFolder(names[i]) ? target : target.parent_path();
        std::vector<fs::path> missing;
        std::error_code error;
        for (fs::path way = made; way != folder && !fs::exists(way, error); way = way.parent_path())
            missing.insert(missing.begin(), way);
        if (!fs::create_directories(made, error) && error) {
            write.refusal = notWritten(names[i], made, error.value());
            continue;
        }
        staged.madeFolders_.insert(staged.madeFolders_.end(), missing.begin(), missing.end());
        // What a restore killed while writing this member left beside it.
        io::removeLeftoverScratch(target);
        std::uint64_t* left = roomOn(room, made);
        if (left && *size > *left) {
            write.refusal = refusal(names[i], Refusal::Why::NoRoom);
            write.refusal->size = *size;
            write.refusal->limit = *left;
            continue;
        }
        if (left)
            *left -= *size;
    }
    // The members are written on the machine's cores; the progress hears of
    // each in the list's order as the writes end.
    {
        OrderedJobs jobs(writes.size(), writes.size(), [&](std::size_t w) {
            if (!writes[w].refusal)
                writeMember(archive, writes[w]);
        });
        for (int i = 0; i < names.size(); ++i) {
            if (progress)
                progress(names[i], i + 1);
            const std::optional<std::size_t> write = writeOf[static_cast<std::size_t>(i)];
            if (write)
                jobs.take(*write);
            if (!write) {
                staged.refusals_.push_back(refusal(names[i], Refusal::Why::Damaged));
            } else if (const std::optional<Refusal>& refused = writes[*write].refusal) {
                staged.refusals_.push_back(*refused);
                staged.refusals_.back().name = names[i];
            }
        }
    }
    for (Write& write : writes)
        if (!write.refusal)
            staged.written_.push_back({write.name, write.target, write.scratch, std::move(write.file)});
    return staged;
}

QStringList StagedMembers::failed() const
{
    QStringList names;
    for (const Refusal& refused : refusals_)
        names.append(refused.name);
    return names;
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

std::optional<StagedMembers::Refusal> StagedMembers::swapIn()
{
    swapped_ = true;
    std::optional<Refusal> first;
    for (Member& member : written_) {
        if (member.scratch.empty())
            continue;
        try {
            io::renameFile(member.scratch, member.target);
        } catch (const io::FileError& error) {
            std::error_code ignored;
            fs::remove(member.scratch, ignored);
            if (!first)
                first = notWritten(member.name, member.target, error.systemError());
        }
    }
    // Held until every member is in, so that no station opens one meanwhile.
    for (Member& member : written_)
        member.file = {};
    return first;
}

void removeStagedLeftovers(const fs::path& folder)
{
    const auto scratch = [](const std::string& name) { return io::scratchOf(name).has_value(); };
    io::removeUnheldFiles(folder, scratch);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_directory(error) && !entry.is_symlink(error))
            io::removeUnheldFiles(entry.path(), scratch);
}

} // namespace vz::zip
