#pragma once
// The rest of the index leaf an ordered walk is in, read under the lock that
// answered the entry the walk passed last; the walk steps through it without
// the lock. The run's records are read together at the first step that needs
// one: the entries whose records lie close together in the table make one
// block, read as one piece, a record far from the others a block of its own;
// a batch reads the blocks of the step's entry and of the entries after it
// up to the filter's span, so a walk never reads more often than it steps.
// Freshness: in shared use what a batch read serves the steps for
// kReadFresh, and is read afresh after.
// Locks: only the step that reads a leaf takes the index's read lock. The
// leaf is read again, under the lock, when the walk leaves it, after a write
// of this work area, or when a record's key no longer matches its entry
// (another process moved it in the order since the leaf was read: the walk
// seeks again from the entry before it). Any other change by another process
// shows at the next leaf, seek, or move to the top or bottom, always as a
// whole state of the index.
#include "platform/table/cdx_file.h"
#include "platform/table/dbf_file.h"
#include "platform/table/filter_bounds.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::table {

class LeafRun {
public:
    LeafRun(const DbfFile& table, bool shared) : table_(table), shared_(shared) {}

    // Keeps the rest of the leaf after `at` in the walk's direction (under
    // the index lock that answered `at`).
    void keep(CdxFile& file, int tag, const KeyEntry& at, int direction);
    void clear() { entries_.clear(); }
    // Whether a step from `current` in the order and direction given can go
    // on in the run: it is not spent and `current` is the entry it passed last.
    bool continues(const CdxFile& file, int tag, int direction, const std::optional<KeyEntry>& current) const
    {
        return at_ < entries_.size() && file_ == &file && tag_ == tag && direction_ == direction
            && current == last_;
    }
    // The entry the next step lands on; nullptr when the run is spent.
    const KeyEntry* next() const { return at_ < entries_.size() ? &entries_[at_] : nullptr; }
    // The next entry's record as read with its batch; empty when the batch
    // cannot serve it (the step then reads it alone). `inFile` tells the
    // records the file holds.
    std::string_view nextRecord(const KeySpan* span, const std::function<bool(std::uint32_t)>& inFile);
    // The step passed the next entry.
    void pass() { last_ = entries_[at_++]; }
    // The entry the walk passed last.
    const KeyEntry& last() const { return last_; }

private:
    void planBlocks();

    const DbfFile& table_;
    bool shared_;
    std::vector<KeyEntry> entries_;
    std::size_t at_ = 0;
    KeyEntry last_;
    const CdxFile* file_ = nullptr;
    int tag_ = 0;
    int direction_ = 0;
    bool planned_ = false;
    std::vector<RecordBlock> blocks_;
    std::vector<std::uint32_t> blockOf_; // per entry: its block
    std::vector<std::uint64_t> blockBatch_; // per block: the batch that read it (0: none)
    std::uint64_t batch_ = 0;
    std::chrono::steady_clock::time_point batchAt_;
    std::vector<RecordBlock> wanted_; // the blocks a batch reads
    std::vector<std::uint32_t> wantedBlock_; // and their places in blocks_
    std::string records_;
};

} // namespace vz::table
