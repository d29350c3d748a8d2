#pragma once
// The walk of a work area from record to record, in record order or in the
// order of one tag, past the records it hides (deleted while hidden, refused
// by the filter). It owns where it stands: the current record's bytes and
// number, the eof, bof and found flags of the last move and the record's
// entry in the order once known; and what makes the steps cheap: the records
// read ahead in record order (ReadAhead), the rest of the leaf an ordered
// walk is in (LeafRun) and the filter with its key span (FilterBounds).
// Rules kept here: at the end (eof) the record is blank and its number one
// past the last record the file held; landing on a record, reading it again
// or appending one forgets its entry (the order's key is made again when
// asked); a move to one place drops what was read ahead, a skip only what is
// no longer fresh. The work area writes first what is pending, then moves.
#include "platform/table/dbf_file.h"
#include "platform/table/filter_bounds.h"
#include "platform/table/index_types.h"
#include "platform/table/leaf_run.h"
#include "platform/table/record_read_ahead.h"
#include "platform/table/tag_order.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::table {

class WorkArea;

class RecordWalk {
public:
    // `area` is what a caller's filter is asked about; `indexes` the area's
    // index files, read-locked together while a move passes several entries.
    RecordWalk(const DbfFile& table, bool shared, const WorkArea& area,
               const std::vector<std::unique_ptr<CdxFile>>& indexes);

    const std::string& record() const { return record_; }
    std::uint32_t recno() const { return recno_; }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool found() const { return found_; }
    bool deleted() const { return !eof_ && record_[0] == '*'; }

    // The order walked (nullptr: record order) and its number among the
    // area's orders; the record's entry in the old one is forgotten.
    void setOrder(const TagOrder* order, int number);
    const TagOrder* order() const { return order_; }
    FilterBounds& filter() { return filter_; }
    const FilterBounds& filter() const { return filter_; }

    // Moves: to the first or last visible record, `count` visible records
    // on or back (0: the record read again), to one record by number, to
    // the first entry of `key` (encoded for the order; a shorter character
    // key is a prefix) or, when soft, to the next greater.
    void top();
    void bottom();
    void skip(long count);
    void goTo(std::uint32_t recno);
    bool seek(const std::string& key, bool soft);

    // What the area's writes do to the walk.
    // The record's bytes for a change in place (a field stored, the deletion mark).
    std::string& changeRecord() { return record_; }
    // Reads the current record again (under a lock just taken).
    void readAgain();
    // A blank record appended as recno is current.
    void appended(std::uint32_t recno);
    // Past the last record (an append given up).
    void toEnd();
    // The table was written here: what was read ahead may be old.
    void forgetReadAhead() { ahead_.forget(); }
    // The index was written here: a walk goes on from it as written.
    void leaveLeaf() { run_.clear(); }
    // The current record was written with its keys: its entry is its key now.
    void keyWritten();
    void forgetEntry() { entry_.reset(); }
    // The file's records changed under this area (its pack).
    void forgetRecordCount() { ahead_.forgetCount(); }

private:
    class ReadBracket;

    // A move to one place (top, bottom, a record, a seek) starts.
    void startMove();
    bool visible() const;
    // Makes recno current, read from the file unless its bytes are known
    // (for a move in a direction, through the read-ahead); true when visible.
    bool landOn(std::uint32_t recno, int direction, std::string_view known = {});
    // Past the end of the file, at the start when nothing is visible.
    void toEndAtStart();
    bool scanRecords(std::uint32_t from, int direction);
    bool scanIndex(std::optional<KeyEntry> entry, int direction);
    std::optional<KeyEntry> intoSpan(const KeySpan& span, int direction);
    bool stepInRun(int direction);
    // The keys of the order the filter may accept; nullptr when it bounds none.
    const KeySpan* filterKeySpan() { return filter_.keySpan(order_->key, orderNumber_); }
    KeyEntry currentEntry();
    // One visible record in the walk's direction; false at the end.
    bool first();
    bool last();
    bool next();
    bool prev();

    const DbfFile& table_;
    const WorkArea& area_;
    const std::vector<std::unique_ptr<CdxFile>>& indexes_;
    const TagOrder* order_ = nullptr;
    int orderNumber_ = 0;

    std::string record_;
    std::uint32_t recno_ = 1;
    bool eof_ = true;
    bool bof_ = true;
    bool found_ = false;
    std::optional<KeyEntry> entry_;

    ReadAhead ahead_;
    LeafRun run_;
    FilterBounds filter_;
    std::string keyScratch_; // a key made to check a record against its entry
};

} // namespace vz::table
