#pragma once
// One open DBF data file: its header and field descriptors, record reads and
// writes by number, and its memo file. Locks and positioning belong to the work
// area; this class only moves bytes and keeps the header as other engines
// expect it (record count, last-update date, flags).
#include "platform/io/file_handle.h"
#include "platform/table/open_mode.h"
#include "platform/table/dbf_layout.h"
#include "platform/table/field_def.h"
#include "platform/table/fpt_file.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vz::table {

// Records first .. first + count − 1, read to `at` in a caller's buffer; got:
// how many of them the file held whole.
struct RecordBlock {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::size_t at = 0;
    std::uint32_t got = 0;
};

class DbfFile {
public:
    // Opens with the flock of the mode. Throws TableError: NotFound, Busy (the
    // flock refused), Corrupt (not a table or damaged), Io. An exclusive open
    // sets a header record count short of the whole records in the file right.
    static std::unique_ptr<DbfFile> open(const std::filesystem::path& path, OpenMode mode);
    // Checks that an open file holds a whole table, without taking its open
    // lock (its holder may be the caller, writing it): the header and field
    // list read as a table's, and every record the header counts is in the
    // file (more is what shared appends leave). Throws TableError Corrupt.
    static void check(const io::FileHandle& file, const std::filesystem::path& path);
    // Writes a new empty table (and its memo file when a field is M), replacing
    // any file of that name. Throws TableError(Usage) for an invalid structure.
    static void create(const std::filesystem::path& path, const Structure& fields);
    // The memo file beside a table (same base name, found in any spelling).
    static std::filesystem::path memoPath(const std::filesystem::path& tablePath);
    // Writes the gathered new records; errors are lost here, so the work area
    // writes them (with the header) before it lets the file go.
    ~DbfFile();
    DbfFile(const DbfFile&) = delete;
    DbfFile& operator=(const DbfFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    OpenMode mode() const { return mode_; }
    const Structure& fields() const { return fields_; }
    // Offset of each field inside a record (the deletion flag is byte 0).
    std::uint32_t fieldOffset(int index) const { return offsets_[static_cast<std::size_t>(index)]; }
    // 0-based index of a field by name, case-insensitive.
    std::optional<int> fieldIndex(std::string_view name) const;
    std::uint32_t headerLength() const { return headerLength_; }
    std::uint32_t recordLength() const { return recordLength_; }
    int fd() const { return file_.fd(); }
    // Throws TableError Io naming the table and why when it was opened
    // read-only (io::FileHandle::requireWritable).
    void requireWritable() const { file_.requireWritable(); }
    // Names this field list for the expression evaluator's position cache.
    std::uint64_t layoutId() const { return layoutId_; }
    FptFile* memo() { return memo_ ? &*memo_ : nullptr; }
    const FptFile* memo() const { return memo_ ? &*memo_ : nullptr; }

    // Records the file holds now, from its size (others may have appended).
    std::uint32_t recordCount() const;
    // The record count its header holds (as last read or written here): more
    // than recordCount() in a file cut short.
    std::uint32_t headerRecordCount() const { return headerCount_; }
    // A blank record (live, every field blank).
    std::string blankRecord() const { return std::string(recordLength_, ' '); }
    // Reads records [first, first + count) into out (count × recordLength
    // bytes); returns how many whole records the file had.
    std::uint32_t readRecords(std::uint32_t first, std::uint32_t count, char* out) const;
    // Reads blocks of records scattered through the file together, each
    // into out + its `at`, setting its `got`.
    void readBlocks(std::span<RecordBlock> blocks, char* out) const;
    // Reads one record; TableError(Corrupt) when the file does not hold it.
    void readRecord(std::uint32_t recno, std::string& out) const;
    void writeRecord(std::uint32_t recno, std::string_view record);
    // Writes the record after the last one, then the end-of-file byte. In
    // exclusive use, while gathering is on, consecutive new records are
    // gathered and written together before any other access to the file.
    void writeNewRecord(std::uint32_t recno, std::string_view record);
    // Writes the gathered new records.
    void writeGathered() const;
    // A new record whose write failed leaves the file (in exclusive use, or
    // under the append lock: no one else appends): dropped from the gathered
    // records, or cut from the file's end, which ends as before it.
    void withdrawNewRecord(std::uint32_t recno);
    // On by default. Off when index files must follow every record: a record
    // held back in memory would let its keys reach the index before it.
    void gatherNewRecords(bool on);

    // The header as stored (descriptors included), for a copy of the table.
    std::string headerBytes() const;
    // Header fields other engines read: record count and today's date.
    void writeHeader(std::uint32_t recordCount);
    // Only the last-update date (shared writers leave the count to appends).
    void touchDate();
    void setStructuralIndexFlag(bool on);

    // Replaces the file by another one written beside it (pack), given with
    // its handle from FileHandle::createScratch: the new file must hold the
    // same structure. The flock moves to the new file.
    void replaceWith(const std::filesystem::path& newFile, io::FileHandle replacement);

private:
    DbfFile() = default;
    void parseHeader();
    void settleHeaderCount();
    std::filesystem::path path_;
    OpenMode mode_ = OpenMode::Shared;
    mutable io::FileHandle file_;
    std::optional<FptFile> memo_;
    Structure fields_;
    std::vector<std::uint32_t> offsets_;
    std::uint32_t headerLength_ = 0;
    std::uint32_t recordLength_ = 0;
    std::uint32_t headerCount_ = 0;
    // The highest record this handle wrote whole with writeNewRecord: the
    // file holds it, as a table shrinks only when replaced.
    std::uint32_t writtenWhole_ = 0;
    unsigned char flags_ = 0;
    std::uint64_t layoutId_ = 0;
    mutable std::string gathered_;           // new records not yet written (exclusive use)
    mutable std::uint64_t gatheredOffset_ = 0;
    bool gathering_ = true;
};

// True when an append from another table copies field `from` into `to`: the
// same name, in any case, and the same kind ('F' is a number, as 'N').
bool copiedInto(const FieldDef& from, const FieldDef& to);

// Builds the header bytes of an empty table with these fields (validated).
std::string dbfHeaderFor(const Structure& fields, std::uint32_t recordCount, unsigned char flags);

} // namespace vz::table
