#include "platform/zip/archive_files.h"

#include "platform/zip/member_names.h"
#include "platform/zip/zip_handle.h"

#include <QSaveFile>

#include <map>
#include <sys/stat.h>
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

bool copyMember(zip_t* archive, zip_uint64_t index, QSaveFile& out)
{
    zip_file_t* member = zip_fopen_index(archive, index, 0);
    if (!member)
        return false;
    static constexpr zip_uint64_t kChunk = 1 << 20;
    QByteArray buffer(static_cast<qsizetype>(kChunk), Qt::Uninitialized);
    bool whole = true;
    for (;;) {
        const zip_int64_t got = zip_fread(member, buffer.data(), kChunk);
        if (got < 0 || (got > 0 && out.write(buffer.constData(), got) != got)) {
            whole = false;
            break;
        }
        if (got == 0)
            break;
    }
    // Closing checks the member's checksum.
    return zip_fclose(member) == 0 && whole;
}

// Writes the member beside its target and swaps it in once whole.
bool writeMember(zip_t* archive, zip_uint64_t index, const fs::path& target)
{
    std::error_code error;
    if (namesFolder(nameAt(archive, index))) {
        fs::create_directories(target, error);
        return !error;
    }
    fs::create_directories(target.parent_path(), error);
    if (error)
        return false;
    QSaveFile out(QString::fromStdString(target.string()));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (!copyMember(archive, index, out)) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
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
    bool allWritten = true;
    for (int i = 0; i < names.size(); ++i) {
        if (progress)
            progress(names[i], i + 1);
        const auto found = last.find(normalName(names[i]).toLower());
        if (found == last.end() || refused(zip.get(), found->second, folder)
            || !writeMember(zip.get(), found->second, memberTarget(folder, names[i])))
            allWritten = false;
    }
    return allWritten;
}

} // namespace vz::zip
