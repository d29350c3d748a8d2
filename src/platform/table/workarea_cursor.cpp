// The record pointer: moves in record or index order, read-ahead, seeks.
#include "platform/table/workarea_table.h"

#include "platform/table/cdx_keys.h"
#include "platform/table/table_error.h"

#include <algorithm>

namespace vz::table {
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
    return pending_.appending() ? std::max(onDisk, cursor_.recno()) : onDisk;
}

bool TableArea::landOn(std::uint32_t recno, int direction, std::string_view known)
{
    cursor_.land(recno, direction, known);
    return visibleHere();
}

bool TableArea::scanRecords(std::uint32_t from, int direction)
{
    for (std::uint32_t r = from; r >= 1; r += static_cast<std::uint32_t>(direction)) {
        if (!cursor_.inFile(r))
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
        if (span && !jumped && span->shortOf(*entry, direction)) {
            jumped = true;
            entry = intoSpan(order, *span, direction);
            continue;
        }
        if (span && span->past(*entry, direction))
            return false;
        if (entry->recno == 0 || !cursor_.inFile(entry->recno))
            throw TableError(TableError::Kind::Corrupt, order.file->path().string() + ": tag " + order.info.name
                                 + " names record " + std::to_string(entry->recno) + ", which the table lacks",
                             order.file->path());
        if (landOn(entry->recno, 0)) {
            cursor_.setEntry(*entry);
            run_.keep(*order.file, order.tag, *entry, direction);
            return true;
        }
        entry = direction > 0 ? order.file->next(order.tag, *entry) : order.file->prev(order.tag, *entry);
    }
    return false;
}

// The span's first entry in the walk's direction (under the index lock).
std::optional<KeyEntry> TableArea::intoSpan(const Order& order, const KeySpan& span, int direction)
{
    if (direction > 0)
        return order.file->seek(order.tag, span.from);
    const auto after = order.file->seek(order.tag, span.after);
    return after ? order.file->prev(order.tag, *after) : order.file->last(order.tag);
}

// A step within the leaf read last, without the index lock: another
// process's change shows at the next leaf or the next seek, except that a
// record whose key no longer matches its entry (moved in the order since the
// leaf was read) sends the walk back under the lock from the entry before it.
// True on a visible record; false when the run is spent or cannot serve, the
// walk then going on from the current entry under the lock.
bool TableArea::stepInRun(const Order& order, int direction)
{
    if (!run_.continues(*order.file, order.tag, direction, cursor_.entry())) {
        run_.clear();
        return false;
    }
    keyScratch_.resize(static_cast<std::size_t>(order.key.keyLength()));
    const KeySpan* span = filterKeySpan(order);
    const auto inFile = [this](std::uint32_t recno) { return cursor_.inFile(recno); };
    while (const KeyEntry* next = run_.next()) {
        const KeyEntry& entry = *next;
        if (entry.recno == 0 || !cursor_.inFile(entry.recno))
            break; // the lock's answer reports it
        if (span && (span->past(entry, direction) || span->shortOf(entry, direction)))
            break; // the lock's answer stops the walk or jumps
        const bool visible = landOn(entry.recno, 0, run_.nextRecord(span, inFile));
        order.key.make(cursor_.record(), keyScratch_.data());
        if (keyScratch_ != entry.key) {
            cursor_.setEntry(run_.last());
            break;
        }
        run_.pass();
        cursor_.setEntry(run_.last());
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
        return scanRecords(cursor_.recno() + 1, 1);
    if (stepInRun(*order, 1))
        return true;
    ReadBracket bracket(indexes_);
    return scanIndex(order->file->next(order->tag, currentEntry()), 1);
}

bool TableArea::stepBackward()
{
    const Order* order = activeOrder();
    if (!order)
        return cursor_.recno() > 1 && scanRecords(cursor_.recno() - 1, -1);
    if (stepInRun(*order, -1))
        return true;
    ReadBracket bracket(indexes_);
    return scanIndex(order->file->prev(order->tag, currentEntry()), -1);
}

KeyEntry TableArea::currentEntry()
{
    if (!cursor_.entry())
        cursor_.setEntry(KeyEntry{keyOf(*activeOrder(), cursor_.record()), cursor_.recno()});
    return *cursor_.entry();
}

std::string TableArea::keyOf(const Order& order, std::string_view record) const
{
    return order.key.make(record);
}

void TableArea::goTop()
{
    flush();
    cursor_.startMove();
    if (!toFirst()) {
        cursor_.toEnd();
        cursor_.setBof(true);
    }
}

void TableArea::goBottom()
{
    flush();
    cursor_.startMove();
    if (!toLast()) {
        cursor_.toEnd();
        cursor_.setBof(true);
    }
}

void TableArea::skip(long count)
{
    flush();
    // Others may have changed records since they were read.
    cursor_.startSkip();
    if (count == 0) {
        if (!cursor_.eof())
            landOn(cursor_.recno(), 0);
        return;
    }
    cursor_.setBof(false);
    for (; count > 0; --count) {
        if (cursor_.eof())
            return;
        if (!stepForward()) {
            cursor_.toEnd();
            return;
        }
    }
    for (; count < 0; ++count) {
        const bool moved = cursor_.eof() ? toLast() : stepBackward();
        if (!moved) {
            if (!toFirst())
                cursor_.toEnd();
            cursor_.setBof(true);
            return;
        }
    }
}

void TableArea::goTo(std::uint32_t recno)
{
    flush();
    cursor_.startMove();
    if (recno < 1 || !cursor_.inFile(recno)) {
        cursor_.toEnd();
        return;
    }
    landOn(recno, 0);
}

std::string TableArea::seekKey(const Value& value, const TagInfo& info) const
{
    switch (info.keyType) {
    case KeyType::Character: {
        if (value.type() != ValueType::Character)
            usage(alias_ + ": tag " + info.name + " needs a text key", os::ErrorArguments{errorArgument(value)});
        const auto& bytes = value.bytes();
        return bytes.substr(0, std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(info.keyLength)));
    }
    case KeyType::Numeric:
        if (value.type() != ValueType::Numeric)
            usage(alias_ + ": tag " + info.name + " needs a numeric key", os::ErrorArguments{errorArgument(value)});
        return encodeKey(value, KeyType::Numeric, kNumericKeyLength);
    case KeyType::Date:
        if (value.type() != ValueType::Date)
            usage(alias_ + ": tag " + info.name + " needs a date key", os::ErrorArguments{errorArgument(value)});
        return encodeKey(value, KeyType::Date, kNumericKeyLength);
    }
    return {};
}

bool TableArea::seek(const Value& key, bool soft)
{
    flush();
    cursor_.startMove();
    cursor_.setFound(false);
    const Order* order = activeOrder();
    if (!order)
        usage(alias_ + ": seek needs an active order");
    const std::string wanted = seekKey(key, order->info);
    ReadBracket bracket(indexes_);
    if (!scanIndex(order->file->seek(order->tag, wanted), 1)) {
        cursor_.toEnd();
        return false;
    }
    cursor_.setFound(cursor_.entry()->key.compare(0, wanted.size(), wanted) == 0);
    if (!cursor_.found() && !soft)
        cursor_.toEnd();
    return cursor_.found();
}

} // namespace vz::table
