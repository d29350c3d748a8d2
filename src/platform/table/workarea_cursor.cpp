// The record pointer: moves in record or index order, read-ahead, seeks.
#include "platform/table/workarea_table.h"

#include "platform/table/cdx_keys.h"
#include "platform/table/table_error.h"

#include <algorithm>
#include <numeric>

namespace vz::table {
namespace {

constexpr std::size_t kReadAheadBytes = 64 * 1024;
// A shared move's first read: most moves land on one of the first records
// they read; each further read within the moves that follow it is four
// times larger.
constexpr std::uint32_t kFirstSharedReadAhead = 8;
// Records of a leaf's run that lie at most this many records apart are read
// together, at most this many bytes a read (runRecord).
constexpr std::uint32_t kRunGapRecords = 8;
constexpr std::size_t kRunReadBytes = 64 * 1024;
// How long records read together serve a shared walk. A report's or the
// totals' loop goes through a leaf well within it; a walk at a person's pace
// (a browse scrolled by hand) reads records afresh at each step.
constexpr auto kRunRecordsFresh = std::chrono::milliseconds(20);

} // namespace

// Holds the read lock of every index file while a move walks several entries,
// so the walk sees one state of each file.
class TableArea::ReadBracket {
public:
    explicit ReadBracket(const std::vector<std::unique_ptr<CdxFile>>& files) : files_(files)
    {
        for (std::size_t i = 0; i < files_.size(); ++i) {
            files_[i]->beginRead();
            taken_ = i + 1;
        }
    }
    ~ReadBracket()
    {
        for (std::size_t i = 0; i < taken_; ++i)
            files_[i]->endRead();
    }
    ReadBracket(const ReadBracket&) = delete;
    ReadBracket& operator=(const ReadBracket&) = delete;

private:
    const std::vector<std::unique_ptr<CdxFile>>& files_;
    std::size_t taken_ = 0;
};

std::uint32_t TableArea::lastRec()
{
    const std::uint32_t onDisk = dbf_->recordCount();
    return pendingAppend_ ? std::max(onDisk, recno_) : onDisk;
}

void TableArea::load(std::uint32_t recno, int direction)
{
    const std::uint32_t length = dbf_->recordLength();
    if (direction != 0) {
        if (recno < aheadFirst_ || recno >= aheadFirst_ + aheadCount_) {
            // In shared use each move starts small and reads more while it walks on.
            const std::uint32_t most = std::max<std::uint32_t>(1, kReadAheadBytes / length);
            const std::uint32_t chunk = !shared_ ? most
                : aheadCount_ == 0 ? std::min(most, kFirstSharedReadAhead)
                                   : std::min(most, aheadCount_ * 4);
            const std::uint32_t first = direction > 0 ? recno : (recno > chunk ? recno - chunk + 1 : 1);
            ahead_.resize(std::size_t(chunk) * length);
            aheadFirst_ = first;
            aheadCount_ = dbf_->readRecords(first, chunk, ahead_.data());
            aheadAt_ = std::chrono::steady_clock::now();
        }
        if (recno >= aheadFirst_ && recno < aheadFirst_ + aheadCount_) {
            record_.assign(ahead_, std::size_t(recno - aheadFirst_) * length, length);
            return;
        }
    }
    dbf_->readRecord(recno, record_);
}

bool TableArea::landOn(std::uint32_t recno, int direction, std::string_view known)
{
    if (known.empty())
        load(recno, direction);
    else
        record_.assign(known);
    recno_ = recno;
    eof_ = false;
    entry_.reset();
    return visibleHere();
}

void TableArea::toEnd()
{
    recno_ = dbf_->recordCount() + 1;
    record_ = dbf_->blankRecord();
    eof_ = true;
    entry_.reset();
}

bool TableArea::inFile(std::uint32_t recno)
{
    // Records only come and go at the end, and go only by this area's pack:
    // the file size is asked again only past the last record known.
    return recno <= knownCount_ || recno <= (knownCount_ = dbf_->recordCount());
}

bool TableArea::scanRecords(std::uint32_t from, int direction)
{
    for (std::uint32_t r = from; r >= 1; r += static_cast<std::uint32_t>(direction)) {
        if (!inFile(r))
            return false;
        if (landOn(r, direction))
            return true;
    }
    return false;
}

bool TableArea::scanIndex(std::optional<KeyEntry> entry, int direction)
{
    const Order& order = *activeOrder();
    const KeySpan* span = filterKeySpan(order);
    bool jumped = false; // once: the jump lands in the span
    while (entry) {
        if (span && !jumped && shortOfSpan(*span, *entry, direction)) {
            jumped = true;
            entry = intoSpan(order, *span, direction);
            continue;
        }
        if (span && pastSpan(*span, *entry, direction))
            return false;
        if (entry->recno == 0 || !inFile(entry->recno))
            throw TableError(TableError::Kind::Corrupt, order.file->path().string() + ": tag " + order.info.name
                                 + " names record " + std::to_string(entry->recno) + ", which the table lacks",
                             order.file->path());
        if (landOn(entry->recno, 0)) {
            entry_ = entry;
            keepRun(order, *entry, direction);
            return true;
        }
        entry = direction > 0 ? order.file->next(order.tag, *entry) : order.file->prev(order.tag, *entry);
    }
    return false;
}

// Past the span in the walk's direction: no further entry can pass the filter.
bool TableArea::pastSpan(const KeySpan& span, const KeyEntry& entry, int direction) const
{
    return direction > 0 ? !span.after.empty() && entry.key.compare(0, span.after.size(), span.after) >= 0
                         : !span.from.empty() && entry.key.compare(0, span.from.size(), span.from) < 0;
}

// Short of the span in the walk's direction: the walk can jump to its near end.
bool TableArea::shortOfSpan(const KeySpan& span, const KeyEntry& entry, int direction) const
{
    return direction > 0 ? !span.from.empty() && entry.key.compare(0, span.from.size(), span.from) < 0
                         : !span.after.empty() && entry.key.compare(0, span.after.size(), span.after) >= 0;
}

// The span's first entry in the walk's direction (under the index lock).
std::optional<KeyEntry> TableArea::intoSpan(const Order& order, const KeySpan& span, int direction)
{
    if (direction > 0)
        return order.file->seek(order.tag, span.from);
    const auto after = order.file->seek(order.tag, span.after);
    return after ? order.file->prev(order.tag, *after) : order.file->last(order.tag);
}

// Called under the index lock that answered `at`.
void TableArea::keepRun(const Order& order, const KeyEntry& at, int direction)
{
    run_ = order.file->leafRest(order.tag, at, direction);
    runAt_ = 0;
    runLast_ = at;
    runFile_ = order.file;
    runTag_ = order.tag;
    runDirection_ = direction;
    runPlanned_ = false;
}

// At the walk's first step into the run: the entries of the run whose
// records lie close together in the table (a book entered in date order
// walked by date, say) make one block, read as one piece; a record far from
// the others makes a block of its own. Nothing is read here: the step that
// first needs a record reads the blocks of its entry and the entries after
// it together (runRecord), so a walk never reads more often than it steps.
void TableArea::planRunBlocks()
{
    runPlanned_ = true;
    runBlocks_.clear();
    runBlockOf_.assign(run_.size(), 0);
    const std::size_t length = dbf_->recordLength();
    std::vector<std::size_t> byRecno(run_.size());
    std::iota(byRecno.begin(), byRecno.end(), std::size_t(0));
    std::sort(byRecno.begin(), byRecno.end(), [&](std::size_t a, std::size_t b) { return run_[a].recno < run_[b].recno; });
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < byRecno.size();) {
        const std::uint32_t first = run_[byRecno[i]].recno;
        std::size_t end = i + 1;
        while (first >= 1 && end < byRecno.size()
               && run_[byRecno[end]].recno - run_[byRecno[end - 1]].recno <= kRunGapRecords
               && (run_[byRecno[end]].recno - first + 1) * length <= kRunReadBytes)
            ++end;
        RecordBlock& block = runBlocks_.emplace_back();
        block.first = first;
        block.count = run_[byRecno[end - 1]].recno - first + 1;
        block.at = bytes;
        bytes += block.count * length;
        for (std::size_t k = i; k < end; ++k)
            runBlockOf_[byRecno[k]] = static_cast<std::uint32_t>(runBlocks_.size() - 1);
        i = end;
    }
    runBlockBatch_.assign(runBlocks_.size(), 0);
    runRecords_.resize(bytes);
}

// The record of run entry i, read now unless the batch that read its block
// is the last one and (in shared use) younger than kRunRecordsFresh. A batch
// reads, with a couple of system calls, the blocks of entry i and of the
// entries after it up to the filter's span. Empty when it cannot serve: the
// step reads the record alone. A record another station rewrites after its
// batch was read (its keys unchanged) shows at the next leaf, at the next
// operation other than a step of this walk, or at a step taken after
// kRunRecordsFresh; each record is checked against its entry as any record
// of the walk.
std::string_view TableArea::runRecord(std::size_t i, const KeySpan* span)
{
    if (!runPlanned_)
        planRunBlocks();
    const std::uint32_t b = runBlockOf_[i];
    const auto now = std::chrono::steady_clock::now();
    if (runBlockBatch_[b] != runBatch_ || runBatch_ == 0 || (shared_ && now - runBatchAt_ >= kRunRecordsFresh)) {
        ++runBatch_;
        runBatchAt_ = now;
        runWanted_.clear();
        runWantedBlock_.clear();
        for (std::size_t k = i; k < run_.size(); ++k) {
            const KeyEntry& entry = run_[k];
            if (entry.recno == 0 || (span && pastSpan(*span, entry, runDirection_)))
                break;
            const std::uint32_t wanted = runBlockOf_[k];
            const RecordBlock& block = runBlocks_[wanted];
            if (runBlockBatch_[wanted] == runBatch_ || block.first == 0 || !inFile(block.first + block.count - 1))
                continue;
            runBlockBatch_[wanted] = runBatch_;
            runWanted_.push_back(block);
            runWantedBlock_.push_back(wanted);
        }
        dbf_->readBlocks(runWanted_, runRecords_.data());
        for (std::size_t w = 0; w < runWanted_.size(); ++w)
            runBlocks_[runWantedBlock_[w]].got = runWanted_[w].got;
    }
    const RecordBlock& block = runBlocks_[b];
    if (runBlockBatch_[b] != runBatch_)
        return {};
    const std::uint32_t r = run_[i].recno - block.first;
    if (r >= block.got)
        return {};
    const std::size_t length = dbf_->recordLength();
    return std::string_view(runRecords_).substr(block.at + r * length, length);
}

// A step within the leaf read last, without the index lock: another
// process's change shows at the next leaf or the next seek, except that a
// record whose key no longer matches its entry (moved in the order since the
// leaf was read) sends the walk back under the lock from the entry before it.
// True on a visible record; false when the run is spent or cannot serve, the
// walk then going on from the current entry under the lock.
bool TableArea::stepInRun(const Order& order, int direction)
{
    if (runAt_ >= run_.size() || runFile_ != order.file || runTag_ != order.tag || runDirection_ != direction
        || entry_ != runLast_) {
        run_.clear();
        return false;
    }
    keyScratch_.resize(static_cast<std::size_t>(order.key.keyLength()));
    const KeySpan* span = filterKeySpan(order);
    while (runAt_ < run_.size()) {
        const KeyEntry& entry = run_[runAt_];
        if (entry.recno == 0 || !inFile(entry.recno))
            break; // the lock's answer reports it
        if (span && (pastSpan(*span, entry, direction) || shortOfSpan(*span, entry, direction)))
            break; // the lock's answer stops the walk or jumps
        const bool visible = landOn(entry.recno, 0, runRecord(runAt_, span));
        order.key.make(record_, keyScratch_.data());
        if (keyScratch_ != entry.key) {
            entry_ = runLast_;
            break;
        }
        ++runAt_;
        runLast_ = entry;
        entry_ = entry;
        if (visible)
            return true;
    }
    run_.clear();
    return false;
}

bool TableArea::toFirst()
{
    const Order* order = activeOrder();
    if (!order)
        return scanRecords(1, 1);
    ReadBracket bracket(indexes_);
    return scanIndex(order->file->first(order->tag), 1);
}

bool TableArea::toLast()
{
    const Order* order = activeOrder();
    if (!order)
        return scanRecords(dbf_->recordCount(), -1);
    ReadBracket bracket(indexes_);
    return scanIndex(order->file->last(order->tag), -1);
}

bool TableArea::stepForward()
{
    const Order* order = activeOrder();
    if (!order)
        return scanRecords(recno_ + 1, 1);
    if (stepInRun(*order, 1))
        return true;
    ReadBracket bracket(indexes_);
    return scanIndex(order->file->next(order->tag, currentEntry()), 1);
}

bool TableArea::stepBackward()
{
    const Order* order = activeOrder();
    if (!order)
        return recno_ > 1 && scanRecords(recno_ - 1, -1);
    if (stepInRun(*order, -1))
        return true;
    ReadBracket bracket(indexes_);
    return scanIndex(order->file->prev(order->tag, currentEntry()), -1);
}

KeyEntry TableArea::currentEntry()
{
    if (!entry_)
        entry_ = KeyEntry{keyOf(*activeOrder(), record_), recno_};
    return *entry_;
}

std::string TableArea::keyOf(const Order& order, std::string_view record) const
{
    return order.key.make(record);
}

void TableArea::goTop()
{
    flush();
    aheadCount_ = 0;
    bof_ = false;
    if (!toFirst()) {
        toEnd();
        bof_ = true;
    }
}

void TableArea::goBottom()
{
    flush();
    aheadCount_ = 0;
    bof_ = false;
    if (!toLast()) {
        toEnd();
        bof_ = true;
    }
}

void TableArea::skip(long count)
{
    flush();
    // Others may have changed records since they were read: in shared use
    // what was read ahead serves the following moves as long as a leaf's
    // records read together do (a report's loop), and is read afresh after.
    if (shared_ && std::chrono::steady_clock::now() - aheadAt_ >= kRunRecordsFresh)
        aheadCount_ = 0;
    if (count == 0) {
        if (!eof_)
            landOn(recno_, 0);
        return;
    }
    bof_ = false;
    for (; count > 0; --count) {
        if (eof_)
            return;
        if (!stepForward()) {
            toEnd();
            return;
        }
    }
    for (; count < 0; ++count) {
        const bool moved = eof_ ? toLast() : stepBackward();
        if (!moved) {
            if (!toFirst())
                toEnd();
            bof_ = true;
            return;
        }
    }
}

void TableArea::goTo(std::uint32_t recno)
{
    flush();
    aheadCount_ = 0;
    bof_ = false;
    if (recno < 1 || !inFile(recno)) {
        toEnd();
        return;
    }
    landOn(recno, 0);
}

std::string TableArea::seekKey(const Value& value, const TagInfo& info) const
{
    switch (info.keyType) {
    case KeyType::Character: {
        if (value.type() != ValueType::Character)
            usage(alias_ + ": tag " + info.name + " needs a text key");
        const auto& bytes = value.bytes();
        return bytes.substr(0, std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(info.keyLength)));
    }
    case KeyType::Numeric:
        if (value.type() != ValueType::Numeric)
            usage(alias_ + ": tag " + info.name + " needs a numeric key");
        return encodeKey(value, KeyType::Numeric, kNumericKeyLength);
    case KeyType::Date:
        if (value.type() != ValueType::Date)
            usage(alias_ + ": tag " + info.name + " needs a date key");
        return encodeKey(value, KeyType::Date, kNumericKeyLength);
    }
    return {};
}

bool TableArea::seek(const Value& key, bool soft)
{
    flush();
    aheadCount_ = 0;
    bof_ = false;
    found_ = false;
    const Order* order = activeOrder();
    if (!order)
        usage(alias_ + ": seek needs an active order");
    const std::string wanted = seekKey(key, order->info);
    ReadBracket bracket(indexes_);
    if (!scanIndex(order->file->seek(order->tag, wanted), 1)) {
        toEnd();
        return false;
    }
    found_ = entry_->key.compare(0, wanted.size(), wanted) == 0;
    if (!found_ && !soft)
        toEnd();
    return found_;
}

} // namespace vz::table
