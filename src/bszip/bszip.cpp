// The library's entry points: one archive in hand, kept between calls.
#include "bszip.h"

#include "stored_names.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/random.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace vz::bszip {
namespace {

namespace fs = std::filesystem;

// A file ordered for the new archive: the path it is read from and the name it is stored under;
// zOrderFile keeps each name unique.
struct OrderedFile {
    std::string path;
    std::string name;
};

// The archive in hand and the texts handed back. Each opener calls dropArchive first, so reading
// and building are never both set.
struct State {
    zip_t* reading = nullptr;       // archive opened by zOpenZipFile
    bool building = false;          // zCreateNewZip began an archive
    std::string newArchive;         // ... of this name
    std::vector<OrderedFile> ordered;
    // Set by fail and cleared by succeed; zGetLastErrorAsText copies it.
    std::string lastError;
    // One entry per file of the last zCompressFiles or zExtractAll, in the order the files were
    // visited.
    std::vector<std::string> operResults;
    // Owns the storage behind each const char* handed back, so such a pointer lasts only until the
    // next call rewrites it.
    std::string returned;           // the text handed back last
};

State& state()
{
    // A function-local static, built on first use and shared by every entry point.
    static State s;
    return s;
}

// Turns null into an empty text, so any text argument may be null.
std::string text(const char* value) { return value ? value : ""; }

// The reading archive is discarded, not closed, so it is never written back. A new archive's order
// list is lost unwritten.
void dropArchive()
{
    State& s = state();
    if (s.reading)
        zip_discard(s.reading);
    s.reading = nullptr;
    s.building = false;
    s.newArchive.clear();
    s.ordered.clear();
}

// A call that went well clears the last error.
const char* succeed(const std::string& result = {})
{
    state().lastError.clear();
    // The result is copied into returned, and the pointer refers to that copy.
    state().returned = result;
    return state().returned.c_str();
}

const char* fail(const std::string& error)
{
    // The error is both remembered and returned, which is how a non-empty text result signals
    // failure.
    state().lastError = error;
    state().returned = error;
    return state().returned.c_str();
}

int32_t failCount(const std::string& error)
{
    // The integer form of fail, for entry points that return counts.
    fail(error);
    return -1;
}

fs::path below(const std::string& folder, const std::string& path)
{
    // A relative path is joined below folder. An absolute path, or an empty folder, leaves it as
    // given, to be read against the working folder.
    const fs::path p(path);
    if (p.is_absolute() || folder.empty())
        return p;
    return fs::path(folder) / p;
}

std::string zipErrorText(int code)
{
    // Builds a libzip error from a zip_open code to get its message, and frees it again.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string result = zip_error_strerror(&error);
    zip_error_fini(&error);
    return result;
}

bool readable(const fs::path& file)
{
    std::error_code error;
    // The file must be a regular file, after following links, and must also open for reading.
    return fs::is_regular_file(file, error) && std::ifstream(file, std::ios::binary).good();
}

bool sameFile(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    // Any error, such as a target that does not exist yet, counts as two different files.
    return fs::equivalent(a, b, error);
}

// A scratch file beside the target under a name no one can guess, made
// afresh: never an existing file, never through a link. -1 when none can be.
int createPart(const fs::path& target, fs::path& part)
{
    // Up to 16 names are tried. Only a name collision (EEXIST) retries; any other open error
    // returns -1 at once with errno set.
    for (int attempt = 0; attempt < 16; ++attempt) {
        unsigned char random[8];
        // If too little randomness is returned, the call gives up rather than use a name that
        // could be guessed.
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
            return -1;
        char hex[2 * sizeof random + 1];
        for (std::size_t i = 0; i < sizeof random; ++i)
            std::snprintf(hex + 2 * i, 3, "%02x", random[i]);
        // The 8 random bytes become 16 hex digits, so "a.dbf" gets the scratch name "a.dbf.<16
        // hex>.bszip-part" in the same folder, which keeps the later rename within one file
        // system.
        part = target.string() + "." + hex + ".bszip-part";
        // O_EXCL refuses any existing name and O_NOFOLLOW refuses a link; the umask narrows 0666.
        const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const char* data, std::size_t length)
{
    // Loops over partial writes. EINTR retries; any other error, or a zero-byte write, fails.
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies the member into `fd`, never past the size its entry declares: a
// member that inflates further is damaged and refused at once. Its checksum
// is checked at its end. Empty, or why it failed.
std::string copyMember(zip_t* archive, zip_uint64_t index, int fd)
{
    zip_stat_t stat;
    // The declared size is needed to bound the copy, so an entry without one is refused before it
    // is opened.
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return "damaged: no size";
    zip_file_t* member = zip_fopen_index(archive, index, 0);
    if (!member)
        return std::string("damaged: ") + zip_strerror(archive);
    std::string why;
    std::vector<char> buffer(65536);
    zip_uint64_t offset = 0;
    for (;;) {
        // One byte past the declared size is asked for, to see whether there is more.
        const zip_int64_t got = zip_fread(member, buffer.data(), std::min<zip_uint64_t>(buffer.size(), stat.size - offset + 1));
        // Zero bytes means the member's data has ended.
        if (got == 0)
            break;
        if (got < 0) {
            why = std::string("damaged: ") + zip_error_strerror(zip_file_get_error(member));
            break;
        }
        // A chunk that would carry offset past the size is refused before any of it reaches the
        // file.
        if (offset + static_cast<zip_uint64_t>(got) > stat.size) {
            why = "damaged: it inflates past its size";
            break;
        }
        if (!writeAll(fd, buffer.data(), static_cast<std::size_t>(got))) {
            why = "cannot be written";
            break;
        }
        offset += static_cast<zip_uint64_t>(got);
    }
    // A clean end short of the size is refused too, for example 8 bytes where 10 were declared.
    if (why.empty() && offset != stat.size)
        why = "damaged: shorter than its size";
    // The member is closed on every path, whether the copy succeeded or not.
    zip_fclose(member);
    return why;
}

// Writes the member's bytes beside the target and swaps them in once whole.
bool writeMember(zip_t* archive, zip_uint64_t index, const fs::path& target, std::string& why)
{
    std::error_code error;
    // Errors are ignored here; if the folder still does not exist, createPart fails and the member
    // is refused.
    fs::create_directories(target.parent_path(), error);
    fs::path part;
    const int fd = createPart(target, part);
    if (fd < 0) {
        why = "cannot be written";
        return false;
    }
    why = copyMember(archive, index, fd);
    // A failing close can mean data was not written, so it counts as a failure unless an earlier
    // reason is already kept.
    if (::close(fd) != 0 && why.empty())
        why = "cannot be written";
    // rename replaces the target in one step, so the target holds either its old content or the
    // whole member.
    if (why.empty() && ::rename(part.c_str(), target.c_str()) != 0)
        why = "cannot be written";
    // On every failure the scratch file is unlinked.
    if (!why.empty()) {
        ::unlink(part.c_str());
        return false;
    }
    return true;
}

} // namespace
} // namespace vz::bszip

using namespace vz::bszip;

extern "C" {

int32_t zOpenZipFile(const char* archive)
{
    // Whatever was in hand is dropped first, so a failed open leaves no archive in hand.
    dropArchive();
    int code = 0;
    zip_t* opened = zip_open(text(archive).c_str(), ZIP_RDONLY, &code);
    if (!opened)
        return failCount("cannot open " + text(archive) + ": " + zipErrorText(code));
    state().reading = opened;
    succeed();
    return 0;
}

int32_t zCloseZipFile(void)
{
    dropArchive();
    succeed();
    return 0;
}

int32_t zGetTotalFiles(void)
{
    const State& s = state();
    if (s.reading) {
        succeed();
        // A member count above INT32_MAX is capped rather than wrapped.
        return static_cast<int32_t>(std::min<zip_int64_t>(zip_get_num_entries(s.reading, 0), INT32_MAX));
    }
    if (s.building) {
        succeed();
        return static_cast<int32_t>(s.ordered.size());
    }
    return failCount("no archive in hand");
}

// On failure the error is still recorded, but the returned text is emptied, so a caller asking for
// names gets "".
const char* zGetFileName(int32_t index)
{
    const State& s = state();
    // Negative indexes are rejected before the comparison against the member count.
    if (s.reading && index >= 0 && index < zip_get_num_entries(s.reading, 0)) {
        const char* name = zip_get_name(s.reading, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_GUESS);
        return succeed(text(name));
    }
    if (s.building && index >= 0 && static_cast<std::size_t>(index) < s.ordered.size())
        return succeed(s.ordered[static_cast<std::size_t>(index)].name);
    fail("no file " + std::to_string(index));
    state().returned.clear();
    return state().returned.c_str();
}

int32_t zGetFileSize(int32_t index)
{
    const State& s = state();
    zip_int64_t size = -1;
    // Reading takes precedence over building. An index past the members makes zip_stat_index fail,
    // which leaves size at -1.
    if (s.reading && index >= 0) {
        zip_stat_t stat;
        if (zip_stat_index(s.reading, static_cast<zip_uint64_t>(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
            size = static_cast<zip_int64_t>(stat.size);
    } else if (s.building && index >= 0 && static_cast<std::size_t>(index) < s.ordered.size()) {
        std::error_code error;
        const auto onDisk = fs::file_size(s.ordered[static_cast<std::size_t>(index)].path, error);
        if (!error)
            size = static_cast<zip_int64_t>(onDisk);
    }
    // Sizes of 2 GiB or more fail in the same way as a missing size.
    if (size < 0 || size > INT32_MAX)
        return failCount("no size for file " + std::to_string(index));
    succeed();
    return static_cast<int32_t>(size);
}

// Neither this nor zGetLastOperResult touches lastError, so both can be called after a failure
// without losing it.
const char* zGetLastErrorAsText(void)
{
    State& s = state();
    s.returned = s.lastError;
    return s.returned.c_str();
}

const char* zGetLastOperResult(int32_t index)
{
    State& s = state();
    s.returned = index >= 0 && static_cast<std::size_t>(index) < s.operResults.size()
                     ? s.operResults[static_cast<std::size_t>(index)]
                     : std::string();
    return s.returned.c_str();
}

const char* zCreateNewZip(const char* archive)
{
    dropArchive();
    // An empty name fails, but only after the archive in hand has been dropped.
    if (text(archive).empty())
        return fail("no archive name");
    State& s = state();
    s.building = true;
    s.newArchive = text(archive);
    return succeed();
}

const char* zOrderFile(const char* path, const char* storedAs, int32_t replace)
{
    State& s = state();
    if (!s.building)
        return fail("no new archive begun");
    const std::string file = text(path);
    // An empty storedAs falls back to the path's bare name, so "C:\DADOS\X.DBF" is stored as
    // "X.DBF", and storedName then normalizes it.
    const std::optional<std::string> name = storedName(text(storedAs).empty() ? bareName(file) : text(storedAs));
    if (file.empty() || !name)
        return fail("not a name to store: " + text(storedAs));
    // Names are compared exactly, so "a.dbf" and "A.DBF" are two separate entries.
    const auto same = std::find_if(s.ordered.begin(), s.ordered.end(),
                                   [&name](const OrderedFile& ordered) { return ordered.name == *name; });
    if (same != s.ordered.end() && !replace)
        return fail("already ordered: " + *name);
    // Replacing keeps the entry's position and changes only the path it is read from.
    if (same != s.ordered.end())
        same->path = file;
    else
        s.ordered.push_back({file, *name});
    return succeed();
}

int32_t zExtractAll(const char* archive, const char* folder, int32_t overwrite, int32_t keepFolders,
                    int32_t stopAtFailure, int32_t first, int32_t count)
{
    State& s = state();
    s.operResults.clear();
    int code = 0;
    // The archive is opened on its own here, apart from the one in hand, and discarded before
    // returning.
    zip_t* source = zip_open(text(archive).c_str(), ZIP_RDONLY, &code);
    if (!source)
        return failCount("cannot open " + text(archive) + ": " + zipErrorText(code));
    const zip_int64_t total = zip_get_num_entries(source, 0);
    // An empty archive accepts any first of 0 or more and extracts nothing, returning 0.
    if (first < 0 || (first >= total && total > 0)) {
        zip_discard(source);
        return failCount("no member " + std::to_string(first));
    }
    // With 10 members, first 8 and count 5, last is min(10, 13) = 10, so members 8 and 9 are
    // extracted. The 64-bit sum keeps first + count from overflowing.
    const zip_int64_t last = count > 0 ? std::min<zip_int64_t>(total, zip_int64_t{first} + count) : total;
    const fs::path into = text(folder).empty() ? fs::current_path() : fs::path(text(folder));
    int32_t written = 0;
    std::string failure;
    for (zip_int64_t i = first; i < last; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const std::string name = text(zip_get_name(source, index, ZIP_FL_ENC_GUESS));
        // extractTarget refuses ".." names and any path through a link.
        const std::optional<fs::path> target = extractTarget(into, name, keepFolders != 0);
        std::string why;
        std::error_code error;
        if (!target)
            why = "the name leaves the folder";
        else if (!name.empty() && name.back() == '/') {
            if (keepFolders)
                fs::create_directories(*target, error);
        } else if (!overwrite && fs::exists(fs::symlink_status(*target, error)))
            why = "the file exists";
        else if (writeMember(source, index, *target, why))
            ++written;
        // One result is recorded per member visited, so with stopAtFailure the results end at the
        // member that stopped the run.
        s.operResults.push_back(why.empty() ? "ok" : "skipped: " + why);
        if (!why.empty()) {
            // Only the last failure is kept as the call's error text.
            failure = name + ": " + why;
            if (stopAtFailure)
                break;
        }
    }
    zip_discard(source);
    if (failure.empty())
        succeed();
    else
        fail(failure);
    // The number written is returned even when some members failed; the failures show only in the
    // error text and results.
    return written;
}

const char* zCompressFiles(const char* archive, const char* folder, int32_t level, int32_t overwrite,
                           int32_t stopAtMissing, const char* comment, int32_t reserved)
{
    State& s = state();
    s.operResults.clear();
    // A name passed here takes precedence over the one given to zCreateNewZip.
    const std::string target = text(archive).empty() ? s.newArchive : text(archive);
    if (reserved != 0)
        return fail("the last argument must be 0");
    if (target.empty())
        return fail("no archive name");
    if (level < 0 || level > 9)
        return fail("no such level: " + std::to_string(level));
    std::error_code error;
    // This check runs before any ordered file is looked at.
    if (!overwrite && fs::exists(target, error))
        return fail("the archive exists: " + target);

    std::vector<std::pair<fs::path, std::string>> stored;
    std::string skipped;
    for (const OrderedFile& file : s.ordered) {
        const fs::path source = below(text(folder), file.path);
        // The target is skipped so that it never stores itself. sameFile is false while the target
        // does not exist yet.
        const char* why = !readable(source) ? "cannot be read" : sameFile(source, target) ? "is the archive" : nullptr;
        s.operResults.push_back(why ? std::string("skipped: ") + why : "ok");
        if (!why)
            stored.emplace_back(source, file.name);
        else if (stopAtMissing)
            return fail(file.path + " " + why);
    }
    // When every file is skipped, or none was ordered, the call fails, though each file's result
    // stays recorded.
    if (stored.empty())
        return fail("no file to store");

    int code = 0;
    // ZIP_TRUNCATE starts from an empty archive even if one exists; libzip changes nothing on disk
    // before zip_close.
    zip_t* out = zip_open(target.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!out)
        return fail("cannot create " + target + ": " + zipErrorText(code));
    for (const auto& [source, name] : stored) {
        zip_source_t* bytes = zip_source_file(out, source.c_str(), 0, 0);
        const zip_int64_t index = bytes ? zip_file_add(out, name.c_str(), bytes, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (index < 0 || zip_set_file_compression(out, static_cast<zip_uint64_t>(index),
                                                  level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                                  static_cast<zip_uint32_t>(level)) < 0) {
            // A source that zip_file_add did not take must be freed here; once added, the archive
            // owns it.
            if (bytes && index < 0)
                zip_source_free(bytes);
            const std::string why = zip_strerror(out);
            // Discarding drops the whole archive, so no part of it is written.
            zip_discard(out);
            return fail(name + ": " + why);
        }
    }
    const std::string note = text(comment);
    // A comment longer than 65535 bytes is cut to that length, the most a zip comment field holds.
    if (!note.empty() && zip_set_archive_comment(out, note.c_str(), static_cast<zip_uint16_t>(std::min<std::size_t>(note.size(), UINT16_MAX))) < 0) {
        const std::string why = zip_strerror(out);
        zip_discard(out);
        return fail(why);
    }
    // Reading and writing of the stored files happen only now, so their failures appear here.
    // zip_discard frees the handle that a failed zip_close leaves open.
    if (zip_close(out) < 0) {
        const std::string why = zip_strerror(out);
        zip_discard(out);
        return fail("cannot write " + target + ": " + why);
    }
    // Success returns an empty text.
    return succeed();
}

} // extern "C"
