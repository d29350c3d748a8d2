/*
 * Reads and writes DBF table files: the header with its field descriptors, and fixed-length
 * records addressed by 1-based record number. open takes the file lock, then parses the header
 * into fields_, offsets_ and the lengths. In exclusive mode it also settles the record count, and
 * it opens the memo file when any field is M. New records can be gathered in memory in exclusive
 * mode. writeGathered flushes them before any read, overwrite, header access or replacement, and
 * in the destructor, so those see the gathered records. New tables are built under a temporary
 * sibling name and then renamed into place.
 */
#include "platform/table/dbf_file.h"

#include "platform/invariant.h"
#include "platform/io/lock.h"
#include "platform/table/byte_order.h"
#include "platform/table/dbf_field_codec.h"
#include "platform/table/dbf_layout.h"
#include "platform/table/engine_paths.h"
#include "platform/table/field_source.h"
#include "platform/table/table_error.h"
#include "platform/text/ascii_case.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>

namespace vz::table {
namespace {

// A gathered run of new records is written out once it reaches this many bytes (1 MiB), which
// bounds memory during long appends.
constexpr std::size_t kGatherBytes = 1 << 20;

// Faults in a file's contents carry the Corrupt kind and the path.
[[noreturn]] void corrupt(const std::filesystem::path& path, const std::string& what)
{
    throw TableError(TableError::Kind::Corrupt, path.string() + ": not a valid table (" + what + ")", path);
}

// The version bytes of the tables this engine and the other engines of these
// formats write: 0x02 and 0x03 without memo; 0x83, 0x8B, 0xF5 and 0xFB with
// memo; 0x30 to 0x32, the newer tables with a back link. Anything else (0 from
// a zeroed header, say) is not a table to trust.
bool knownVersion(unsigned char version)
{
    switch (version) {
    case 0x02: case 0x03: case 0x30: case 0x31: case 0x32: case 0x83: case 0x8B: case 0xF5: case 0xFB:
        return true;
    default:
        return false;
    }
}

// The newer tables keep a back link to their database after the end mark.
bool hasBackLink(unsigned char version) { return version >= 0x30 && version <= 0x32; }

// A structure a caller asks for is refused as Usage, since no file is at fault.
[[noreturn]] void badStructure(const std::string& what)
{
    throw TableError(TableError::Kind::Usage, "invalid table structure: " + what);
}

// Fills the header's three date bytes from the local date: years since 1900, the month counted
// from 1 (localtime counts from 0), then the day.
void putToday(unsigned char* p)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    p[0] = static_cast<unsigned char>(local.tm_year); // years since 1900
    p[1] = static_cast<unsigned char>(local.tm_mon + 1);
    p[2] = static_cast<unsigned char>(local.tm_mday);
}

// A valid name has 1 to 10 characters: a letter first, then letters, digits or underscores.
bool validName(std::string_view name)
{
    if (name.empty() || name.size() > 10 || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

// N layouts go through numericLayoutRefusal so that the message says why. F is not a case here, so
// validate refuses F fields in a new structure even though parseHeader reads them.
void validate(const FieldDef& f)
{
    if (!validName(f.name))
        badStructure("field name \"" + f.name + "\"");
    bool ok = false;
    switch (f.type) {
    case 'C': ok = f.length >= 1 && f.length <= 254 && f.decimals == 0; break;
    case 'N':
        if (const auto refusal = numericLayoutRefusal(f))
            badStructure("field " + f.name + ": " + *refusal);
        ok = true;
        break;
    case 'D': ok = f.length == 8 && f.decimals == 0; break;
    case 'L': ok = f.length == 1 && f.decimals == 0; break;
    case 'M': ok = f.length == 10 && f.decimals == 0; break;
    default: break;
    }
    if (!ok)
        badStructure("field " + f.name + " has an invalid type, width or decimals");
}

bool hasMemo(const Structure& fields)
{
    for (const auto& f : fields)
        if (f.type == 'M')
            return true;
    return false;
}

} // namespace

bool copiedInto(const FieldDef& from, const FieldDef& to)
{
    // An F field counts as N, so an F field copies into an N field of the same name, case ignored;
    // an N field does not match an F field.
    const char kind = from.type == 'F' ? 'N' : from.type;
    return kind == to.type && text::equalsIgnoringCase(from.name, to.name);
}

std::string dbfHeaderFor(const Structure& fields, std::uint32_t recordCount, unsigned char flags)
{
    if (fields.empty() || fields.size() > 255)
        badStructure("a table needs 1 to 255 fields");
    // Record length starts at 1 for the byte each record keeps before its first field, matching
    // the offset that parseHeader starts from.
    std::uint32_t recordLength = 1;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        validate(fields[i]);
        // Duplicates are found ignoring case, as fieldIndex also looks names up ignoring case.
        for (std::size_t j = 0; j < i; ++j)
            if (text::equalsIgnoringCase(fields[j].name, fields[i].name))
                badStructure("field " + fields[i].name + " appears twice");
        recordLength += static_cast<std::uint32_t>(fields[i].length);
    }
    // A table of n fields has a header of (n + 1) descriptors plus 2 bytes: the fixed part takes
    // the first descriptor slot, and the end mark and a spare byte come last.
    const auto headerLength = static_cast<std::uint32_t>(kDbfDescriptorSize * (fields.size() + 1) + 2);
    // The header is zero-filled, so each name is NUL-padded within its descriptor and unused
    // descriptor bytes stay 0.
    std::string header(headerLength, '\0');
    auto* h = reinterpret_cast<unsigned char*>(header.data());
    h[kDbfVersionAt] = hasMemo(fields) ? kDbfVersionWithMemo : kDbfVersion;
    putToday(h + kDbfUpdateDateAt);
    writeLittleEndian(h + kDbfRecordCountAt, recordCount, 4);
    writeLittleEndian(h + kDbfHeaderLengthAt, headerLength, 2);
    writeLittleEndian(h + kDbfRecordLengthAt, recordLength, 2);
    h[kDbfFlagsAt] = flags;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        unsigned char* d = h + kDbfDescriptorSize * (i + 1);
        const std::string name = text::upperAscii(fields[i].name);
        std::memcpy(d, name.data(), name.size());
        d[kDbfFieldTypeAt] = static_cast<unsigned char>(fields[i].type);
        d[kDbfFieldWidthAt] = static_cast<unsigned char>(fields[i].length);
        d[kDbfFieldDecimalsAt] = static_cast<unsigned char>(fields[i].decimals);
    }
    // The end mark goes in the second-to-last byte and the last byte stays 0. parseHeader accepts
    // this as the mark-plus-two length.
    h[headerLength - 2] = kDbfEndMark;
    return header;
}

std::filesystem::path DbfFile::memoPath(const std::filesystem::path& tablePath)
{
    return companionPath(tablePath, ".FPT");
}

std::unique_ptr<DbfFile> DbfFile::open(const std::filesystem::path& path, OpenMode mode)
{
    // The lock is taken before the header is read. tryOpenLock does not wait, and a refusal is
    // reported as Busy. Exclusive mode asks for an exclusive lock.
    std::unique_ptr<DbfFile> dbf(new DbfFile);
    dbf->path_ = path;
    dbf->mode_ = mode;
    dbf->file_ = io::FileHandle::open(path);
    if (!io::tryOpenLock(dbf->file_.fd(), mode == OpenMode::Exclusive))
        throw TableError(TableError::Kind::Busy, path.string() + ": in use by another process", path);
    dbf->parseHeader();
    // The count is rewritten only by an exclusive opener, since under a shared lock other
    // processes may be appending.
    if (mode == OpenMode::Exclusive)
        dbf->settleHeaderCount();
    if (hasMemo(dbf->fields_))
        dbf->memo_ = FptFile::open(memoPath(path));
    return dbf;
}

void DbfFile::check(const io::FileHandle& file, const std::filesystem::path& path)
{
    // Checks a file through a duplicated handle, without locking and without opening the memo. The
    // header must parse, and the file must hold at least the records its header counts; extra
    // records pass.
    DbfFile dbf;
    dbf.path_ = path;
    dbf.file_ = file.duplicate();
    dbf.parseHeader();
    const std::uint32_t held = dbf.recordCount();
    if (held < dbf.headerCount_)
        corrupt(path, "the file holds " + std::to_string(held) + " of the " + std::to_string(dbf.headerCount_)
                          + " records its header counts");
}

// The header is written after the records (writeHeader), so a writer stopped
// between the two leaves whole records beyond its count: other engines then
// take the table for damaged. With the file ours alone, the count is set to
// the records the file holds. A count beyond them (a file cut short) is left
// as it is, for a repair to tell.
void DbfFile::settleHeaderCount()
{
    const std::uint32_t whole = recordCount();
    // A read-only handle never writes, so in that case the count stays as found.
    if (whole <= headerCount_ || !file_.writable())
        return;
    unsigned char bytes[4];
    writeLittleEndian(bytes, whole, 4);
    file_.writeAt(kDbfRecordCountAt, bytes, sizeof bytes);
    headerCount_ = whole;
}

void DbfFile::parseHeader()
{
    // The first descriptor-sized block is the fixed header. The field descriptors follow it, one
    // per kDbfDescriptorSize bytes.
    unsigned char fixed[kDbfDescriptorSize];
    if (file_.readAt(0, fixed, sizeof fixed) != sizeof fixed)
        corrupt(path_, "header too short");
    const unsigned char version = fixed[kDbfVersionAt];
    if (!knownVersion(version))
        corrupt(path_, "unknown version byte " + std::to_string(version));
    headerLength_ = readLittleEndian(fixed + kDbfHeaderLengthAt, 2);
    recordLength_ = readLittleEndian(fixed + kDbfRecordLengthAt, 2);
    headerCount_ = readLittleEndian(fixed + kDbfRecordCountAt, 4);
    flags_ = fixed[kDbfFlagsAt];
    // The smallest header is the fixed part plus an end mark and one more byte. A record needs its
    // leading byte and at least one field byte.
    if (headerLength_ < kDbfDescriptorSize + 1 + 1 || recordLength_ < 2)
        corrupt(path_, "header or record length");
    if (file_.size() < headerLength_)
        corrupt(path_, "file shorter than its header");
    std::string descriptors(headerLength_ - kDbfDescriptorSize, '\0');
    file_.readExactly(kDbfDescriptorSize, descriptors.data(), descriptors.size());
    std::uint32_t offset = 1;
    // Walks the descriptors until one starts with the end mark. Running past the header without
    // finding it, or a descriptor cut off by the header's end, is corrupt.
    for (std::size_t pos = 0;; pos += kDbfDescriptorSize) {
        if (pos >= descriptors.size())
            corrupt(path_, "field list without end mark");
        if (descriptors[pos] == kDbfEndMark) {
            // The header ends one or two bytes after the mark (plus the back
            // link): any other length puts every record off its fields.
            const auto endMark = static_cast<std::uint32_t>(kDbfDescriptorSize + pos);
            const std::uint32_t extra = hasBackLink(version) ? kDbfBackLinkSize : 0;
            if (headerLength_ != endMark + 1 + extra && headerLength_ != endMark + 2 + extra)
                corrupt(path_, "header length " + std::to_string(headerLength_) + " does not match "
                                   + std::to_string(fields_.size()) + " fields");
            break;
        }
        if (pos + kDbfDescriptorSize > descriptors.size())
            corrupt(path_, "field descriptor cut short");
        const auto* d = reinterpret_cast<const unsigned char*>(descriptors.data() + pos);
        FieldDef f;
        // A name ends at its first NUL or at the name area's size.
        f.name.assign(reinterpret_cast<const char*>(d), strnlen(reinterpret_cast<const char*>(d), kDbfFieldNameSize));
        f.type = text::asciiUpper(static_cast<char>(d[kDbfFieldTypeAt]));
        f.length = d[kDbfFieldWidthAt];
        f.decimals = d[kDbfFieldDecimalsAt];
        if (f.type == 'C') { // wide character fields keep the high byte of the width there
            // For example, a width byte of 0x10 with a decimals byte of 1 gives 16 + 256 = 272.
            f.length += d[kDbfFieldDecimalsAt] * 256;
            f.decimals = 0;
        }
        // An empty name, a zero width or a type outside C, N, F, D, L and M makes the table
        // corrupt, not just the field.
        if (f.name.empty() || f.length == 0 || std::string_view("CNFDLM").find(f.type) == std::string_view::npos)
            corrupt(path_, "field " + std::to_string(fields_.size() + 1));
        if ((f.type == 'D' && f.length != 8) || (f.type == 'L' && f.length != 1))
            corrupt(path_, "field " + f.name);
        if (f.type == 'N' || f.type == 'F')
            if (const auto refusal = numericLayoutRefusal(f))
                corrupt(path_, "field " + f.name + ": " + *refusal);
        // offsets_ holds each field's offset within the record, counting from 1. After the loop,
        // offset is the total length, which must equal the header's record length.
        offsets_.push_back(offset);
        offset += static_cast<std::uint32_t>(f.length);
        fields_.push_back(std::move(f));
    }
    if (fields_.empty())
        corrupt(path_, "no fields");
    layoutId_ = FieldSource::newLayoutId();
    if (offset != recordLength_)
        corrupt(path_, "record length differs from the fields");
}

std::optional<int> DbfFile::fieldIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (text::equalsIgnoringCase(fields_[i].name, name))
            return static_cast<int>(i);
    return std::nullopt;
}

std::uint32_t DbfFile::recordCount() const
{
    // Gathered records are the last ones: the file will end where they end.
    const std::uint64_t size = gathered_.empty() ? file_.size() : gatheredOffset_ + gathered_.size();
    if (size < headerLength_)
        corrupt(path_, "file shorter than its header");
    const std::uint64_t count = (size - headerLength_) / recordLength_;
    // Trailing bytes that make up no whole record, such as the end-of-file byte, are not counted:
    // a 100-byte header, 10-byte records and a 131-byte file give 3. The result is capped at
    // 0xFFFFFFFE.
    return count > 0xFFFFFFFEull ? 0xFFFFFFFEu : static_cast<std::uint32_t>(count);
}

std::uint32_t DbfFile::readRecords(std::uint32_t first, std::uint32_t count, char* out) const
{
    writeGathered();
    // Gathered records are flushed first so the read sees them. The result counts only whole
    // records, so a short read at the end of the file returns fewer than count.
    const std::uint64_t offset = headerLength_ + std::uint64_t(first - 1) * recordLength_;
    const std::size_t got = file_.readAt(offset, out, std::size_t(count) * recordLength_);
    return static_cast<std::uint32_t>(got / recordLength_);
}

void DbfFile::readBlocks(std::span<RecordBlock> blocks, char* out) const
{
    writeGathered();
    // Every block goes into a single readPieces call, and each block's got is set from its own
    // byte count, in whole records.
    std::vector<io::PieceRead> pieces(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i)
        pieces[i] = {headerLength_ + std::uint64_t(blocks[i].first - 1) * recordLength_, out + blocks[i].at,
                     std::size_t(blocks[i].count) * recordLength_};
    file_.readPieces(pieces);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        blocks[i].got = static_cast<std::uint32_t>(pieces[i].got / recordLength_);
}

void DbfFile::readRecord(std::uint32_t recno, std::string& out) const
{
    out.resize(recordLength_);
    // Record 0 and a record past the end both throw Corrupt. The read goes through readRecords, so
    // gathered records are found too.
    if (recno == 0 || readRecords(recno, 1, out.data()) != 1)
        throw TableError(TableError::Kind::Corrupt,
                         path_.string() + ": record " + std::to_string(recno) + " is not in the file", path_);
}

void DbfFile::writeRecord(std::uint32_t recno, std::string_view record)
{
    writeGathered();
    // The buffer is flushed first, so an overwrite of a gathered record is not undone when the
    // buffer is written later.
    file_.writeAt(headerLength_ + std::uint64_t(recno - 1) * recordLength_, record.data(), recordLength_);
}

void DbfFile::writeNewRecord(std::uint32_t recno, std::string_view record)
{
    const std::uint64_t offset = headerLength_ + std::uint64_t(recno - 1) * recordLength_;
    // In exclusive gathering mode, records collect in memory as long as each one follows the last.
    // A record anywhere else first flushes the run, and a run that reaches kGatherBytes is written
    // out.
    if (mode_ == OpenMode::Exclusive && gathering_) {
        if (!gathered_.empty() && offset != gatheredOffset_ + gathered_.size())
            writeGathered();
        if (gathered_.empty())
            gatheredOffset_ = offset;
        gathered_.append(record.data(), recordLength_);
        if (gathered_.size() >= kGatherBytes)
            writeGathered();
        return;
    }
    // Otherwise the record is written with an end-of-file byte after it, which the next append
    // overwrites. writtenWhole_ keeps the highest record this handle wrote whole, for the check in
    // writeHeader.
    std::string bytes(record);
    bytes.push_back(kDbfEndOfFile);
    file_.writeAt(offset, bytes.data(), bytes.size());
    writtenWhole_ = std::max(writtenWhole_, recno);
}

DbfFile::~DbfFile()
{
    // A destructor must not throw, so a failed flush is dropped here.
    try {
        writeGathered();
    } catch (const TableError&) {
        // Reported by the close that should have come first.
    }
}

void DbfFile::writeGathered() const
{
    if (gathered_.empty())
        return;
    // The end-of-file byte goes after the run in the same write. On failure it is taken off again,
    // so the buffer still holds only records and the flush can be retried.
    gathered_.push_back(kDbfEndOfFile);
    try {
        file_.writeAt(gatheredOffset_, gathered_.data(), gathered_.size());
    } catch (const TableError&) {
        gathered_.pop_back();
        throw;
    }
    gathered_.clear();
}

void DbfFile::withdrawNewRecord(std::uint32_t recno)
{
    const std::uint64_t offset = headerLength_ + std::uint64_t(recno - 1) * recordLength_;
    // A gathered record is withdrawn by cutting the buffer at its offset, which also drops any
    // records gathered after it.
    if (!gathered_.empty() && offset >= gatheredOffset_ && offset < gatheredOffset_ + gathered_.size()) {
        gathered_.resize(offset - gatheredOffset_);
        return;
    }
    // For a record already in the file, writtenWhole_ falls below it. The file is then cut at the
    // record, and the end-of-file byte is written in its place.
    writtenWhole_ = std::min(writtenWhole_, recno - 1);
    // There is nothing to cut when the file already ends at or before the record.
    if (file_.size() <= offset)
        return;
    file_.truncate(offset + 1);
    const char end = kDbfEndOfFile;
    file_.writeAt(offset, &end, 1);
}

void DbfFile::gatherNewRecords(bool on)
{
    // Turning gathering off flushes first, so no records stay in a buffer that appends no longer
    // fill.
    if (!on)
        writeGathered();
    gathering_ = on;
}

std::string DbfFile::headerBytes() const
{
    writeGathered();
    std::string bytes(headerLength_, '\0');
    file_.readExactly(0, bytes.data(), bytes.size());
    return bytes;
}

void DbfFile::writeHeader(std::uint32_t recordCount)
{
    writeGathered();
    // A header never counts a record the file does not hold whole (a shared
    // append's header follows its record: the file's size is not asked again).
    if (recordCount > writtenWhole_)
        VZ_ASSERT(recordCount <= this->recordCount());
    // The date and the count lie side by side: one write.
    unsigned char bytes[kDbfRecordCountAt + 4 - kDbfUpdateDateAt];
    putToday(bytes);
    writeLittleEndian(bytes + (kDbfRecordCountAt - kDbfUpdateDateAt), recordCount, 4);
    file_.writeAt(kDbfUpdateDateAt, bytes, sizeof bytes);
    headerCount_ = recordCount;
}

void DbfFile::touchDate()
{
    unsigned char bytes[3];
    putToday(bytes);
    file_.writeAt(kDbfUpdateDateAt, bytes, sizeof bytes);
}

void DbfFile::setStructuralIndexFlag(bool on)
{
    // The flags byte is written only when the structural index bit actually changes.
    const unsigned char flags = on ? (flags_ | kDbfStructuralIndexFlag) : (flags_ & ~kDbfStructuralIndexFlag);
    if (flags == flags_)
        return;
    file_.writeAt(kDbfFlagsAt, &flags, 1);
    flags_ = flags;
}

void DbfFile::replaceWith(const std::filesystem::path& newFile, io::FileHandle replacement)
{
    writeGathered();
    // A shared opener must take a shared lock on the new file before it replaces the old one. The
    // replacement is synced before the rename.
    if (mode_ == OpenMode::Shared && !io::tryOpenLock(replacement.fd(), false))
        throw TableError(TableError::Kind::Busy, newFile.string() + ": in use by another process", path_);
    replacement.sync();
    io::renameFile(newFile, path_);
    file_ = std::move(replacement);
    // The new file's records were not written through this handle, so nothing is counted as
    // written whole.
    writtenWhole_ = 0;
}

void DbfFile::create(const std::filesystem::path& path, const Structure& fields)
{
    // dbfHeaderFor checks the structure before any file is made; the table starts with zero
    // records and no flags.
    const std::string header = dbfHeaderFor(fields, 0, 0);
    const auto temp = io::siblingTempPath(path);
    // The header and its end-of-file byte are written under a temporary name. The rename comes
    // last, after the memo file exists. On a TableError the temporary file is removed before the
    // error passes on.
    io::FileHandle file = io::FileHandle::createScratch(temp);
    try {
        std::string bytes = header;
        bytes.push_back(kDbfEndOfFile);
        file.writeAt(0, bytes.data(), bytes.size());
        if (hasMemo(fields))
            FptFile::create(memoPath(path));
        io::renameFile(temp, path);
    } catch (const TableError&) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        throw;
    }
}

} // namespace vz::table
