// The record pointer: moves in record or index order, read-ahead, seeks.
#include "platform/table/workarea_table.h"

#include "platform/table/cdx_keys.h"
#include "platform/table/table_error.h"

#include <algorithm>

namespace vz::table {
namespace {

constexpr std::size_t kReadAheadBytes = 64 * 1024;
// A shared move's first read: most moves land on one of the first records
// they read, and what is read ahead is dropped at the next move.
constexpr std::uint32_t kFirstSharedReadAhead = 8;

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
        }
        if (recno >= aheadFirst_ && recno < aheadFirst_ + aheadCount_) {
            record_.assign(ahead_, std::size_t(recno - aheadFirst_) * length, length);
            return;
        }
    }
    dbf_->readRecord(recno, record_);
}

bool TableArea::landOn(std::uint32_t recno, int direction)
{
    load(recno, direction);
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
    while (entry) {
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

// Called under the index lock that answered `at`.
void TableArea::keepRun(const Order& order, const KeyEntry& at, int direction)
{
    run_ = order.file->leafRest(order.tag, at, direction);
    runAt_ = 0;
    runLast_ = at;
    runFile_ = order.file;
    runTag_ = order.tag;
    runDirection_ = direction;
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
    while (runAt_ < run_.size()) {
        const KeyEntry& entry = run_[runAt_];
        if (entry.recno == 0 || !inFile(entry.recno))
            break; // the lock's answer reports it
        const bool visible = landOn(entry.recno, 0);
        if (keyOf(order, record_) != entry.key) {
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
    if (shared_)
        aheadCount_ = 0; // others may have changed records since the last move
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
