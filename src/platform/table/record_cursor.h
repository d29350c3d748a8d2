#pragma once
// The current record of a work area: its bytes, its number, the eof, bof and
// found flags of the last move, its entry in the active order once known, and
// the records read ahead for moves in record order. Rules kept here: at the
// end (eof) the record is blank and its number one past the last record the
// file held; landing on a record, reading it again or appending one forgets
// its entry (the order's key is made again when asked); a move to one place
// drops what was read ahead, a skip only what is no longer fresh.
#include "platform/table/index_types.h"
#include "platform/table/dbf_file.h"
#include "platform/table/record_read_ahead.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vz::table {

class RecordCursor {
public:
    RecordCursor(const DbfFile& table, bool shared)
        : table_(table), ahead_(table, shared), record_(table.blankRecord()) {}

    const std::string& record() const { return record_; }
    // The record's bytes for a change in place (a field stored, the deletion mark).
    std::string& changeRecord() { return record_; }
    std::uint32_t recno() const { return recno_; }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool found() const { return found_; }
    bool deleted() const { return !eof_ && record_[0] == '*'; }
    const std::optional<KeyEntry>& entry() const { return entry_; }
    void setEntry(KeyEntry entry) { entry_ = std::move(entry); }
    void forgetEntry() { entry_.reset(); }

    // A move to one place (top, bottom, a record, a seek) starts.
    void startMove()
    {
        ahead_.forget();
        bof_ = false;
    }
    // A skip starts: in shared use what was read ahead may have gone stale.
    void startSkip() { ahead_.dropStale(); }
    void setBof(bool bof) { bof_ = bof; }
    void setFound(bool found) { found_ = found; }

    // Makes recno current, read from the file unless its bytes are known
    // (for a move in a direction, through the read-ahead).
    void land(std::uint32_t recno, int direction, std::string_view known);
    // Past the last record.
    void toEnd();
    // Reads the current record again (under a lock just taken).
    void readAgain();
    // A blank record appended as recno is current.
    void appended(std::uint32_t recno);

    bool inFile(std::uint32_t recno) { return ahead_.inFile(recno); }
    // The table was written here: what was read ahead may be old.
    void forgetReadAhead() { ahead_.forget(); }
    // The file's records changed under this area (its pack).
    void forgetRecordCount() { ahead_.forgetCount(); }

private:
    const DbfFile& table_;
    ReadAhead ahead_;
    std::string record_;
    std::uint32_t recno_ = 1;
    bool eof_ = true;
    bool bof_ = true;
    bool found_ = false;
    std::optional<KeyEntry> entry_;
};

} // namespace vz::table
