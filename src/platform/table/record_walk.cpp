#include "platform/table/record_walk.h"

#include "platform/table/engine_settings.h"
#include "platform/table/table_error.h"

namespace vz::table {

// Holds the read lock of every index file while a move walks several entries,
// so the walk sees one state of each file.
class RecordWalk::ReadBracket {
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

RecordWalk::RecordWalk(const DbfFile& table, bool shared, const WorkArea& area,
                       const std::vector<std::unique_ptr<CdxFile>>& indexes)
    : table_(table), area_(area), indexes_(indexes), record_(table.blankRecord()), ahead_(table, shared),
      run_(table, shared)
{
}

void RecordWalk::setOrder(const TagOrder* order, int number)
{
    order_ = order;
    orderNumber_ = number;
    entry_.reset();
}

void RecordWalk::startMove()
{
    ahead_.forget();
    bof_ = false;
}

bool RecordWalk::visible() const
{
    if (deletedHidden() && record_[0] == '*')
        return false;
    return filter_.accepts(area_, table_, record_);
}

bool RecordWalk::landOn(std::uint32_t recno, int direction, std::string_view known)
{
    if (known.empty())
        ahead_.load(recno, direction, record_);
    else
        record_.assign(known);
    recno_ = recno;
    eof_ = false;
    entry_.reset();
    return visible();
}

void RecordWalk::toEnd()
{
    recno_ = table_.recordCount() + 1;
    record_ = table_.blankRecord();
    eof_ = true;
    entry_.reset();
}

void RecordWalk::toEndAtStart()
{
    toEnd();
    bof_ = true;
}

void RecordWalk::readAgain()
{
    table_.readRecord(recno_, record_);
    entry_.reset();
}

void RecordWalk::appended(std::uint32_t recno)
{
    recno_ = recno;
    record_ = table_.blankRecord();
    eof_ = bof_ = false;
    entry_.reset();
}

void RecordWalk::keyWritten()
{
    if (order_)
        entry_ = KeyEntry{order_->key.make(record_), recno_};
}

bool RecordWalk::scanRecords(std::uint32_t from, int direction)
{
    for (std::uint32_t r = from; r >= 1; r += static_cast<std::uint32_t>(direction)) {
        if (!ahead_.inFile(r))
            return false;
        if (landOn(r, direction))
            return true;
    }
    return false;
}

bool RecordWalk::scanIndex(std::optional<KeyEntry> entry, int direction)
{
    const TagOrder& order = *order_;
    const KeySpan* span = filterKeySpan();
    bool jumped = false; // once: the jump lands in the span
    while (entry) {
        if (span && !jumped && span->shortOf(*entry, direction)) {
            jumped = true;
            entry = intoSpan(*span, direction);
            continue;
        }
        if (span && span->past(*entry, direction))
            return false;
        if (entry->recno == 0 || !ahead_.inFile(entry->recno))
            throw TableError(TableError::Kind::Corrupt, order.file->path().string() + ": tag " + order.info.name
                                 + " names record " + std::to_string(entry->recno) + ", which the table lacks",
                             order.file->path());
        if (landOn(entry->recno, 0)) {
            entry_ = *entry;
            run_.keep(*order.file, order.tag, *entry, direction);
            return true;
        }
        entry = direction > 0 ? order.file->next(order.tag, *entry) : order.file->prev(order.tag, *entry);
    }
    return false;
}

// The span's first entry in the walk's direction (under the index lock).
std::optional<KeyEntry> RecordWalk::intoSpan(const KeySpan& span, int direction)
{
    const TagOrder& order = *order_;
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
bool RecordWalk::stepInRun(int direction)
{
    const TagOrder& order = *order_;
    if (!run_.continues(*order.file, order.tag, direction, entry_)) {
        run_.clear();
        return false;
    }
    keyScratch_.resize(static_cast<std::size_t>(order.key.keyLength()));
    const KeySpan* span = filterKeySpan();
    const auto inFile = [this](std::uint32_t recno) { return ahead_.inFile(recno); };
    while (const KeyEntry* next = run_.next()) {
        const KeyEntry& entry = *next;
        if (entry.recno == 0 || !ahead_.inFile(entry.recno))
            break; // the lock's answer reports it
        if (span && (span->past(entry, direction) || span->shortOf(entry, direction)))
            break; // the lock's answer stops the walk or jumps
        const bool shown = landOn(entry.recno, 0, run_.nextRecord(span, inFile));
        order.key.make(record_, keyScratch_.data());
        if (keyScratch_ != entry.key) {
            entry_ = run_.last();
            break;
        }
        run_.pass();
        entry_ = run_.last();
        if (shown)
            return true;
    }
    run_.clear();
    return false;
}

KeyEntry RecordWalk::currentEntry()
{
    if (!entry_)
        entry_ = KeyEntry{order_->key.make(record_), recno_};
    return *entry_;
}

bool RecordWalk::first()
{
    if (!order_)
        return scanRecords(1, 1);
    ReadBracket bracket(indexes_);
    return scanIndex(order_->file->first(order_->tag), 1);
}

bool RecordWalk::last()
{
    if (!order_)
        return scanRecords(table_.recordCount(), -1);
    ReadBracket bracket(indexes_);
    return scanIndex(order_->file->last(order_->tag), -1);
}

bool RecordWalk::next()
{
    if (!order_)
        return scanRecords(recno_ + 1, 1);
    if (stepInRun(1))
        return true;
    ReadBracket bracket(indexes_);
    return scanIndex(order_->file->next(order_->tag, currentEntry()), 1);
}

bool RecordWalk::prev()
{
    if (!order_)
        return recno_ > 1 && scanRecords(recno_ - 1, -1);
    if (stepInRun(-1))
        return true;
    ReadBracket bracket(indexes_);
    return scanIndex(order_->file->prev(order_->tag, currentEntry()), -1);
}

void RecordWalk::top()
{
    startMove();
    if (!first())
        toEndAtStart();
}

void RecordWalk::bottom()
{
    startMove();
    if (!last())
        toEndAtStart();
}

void RecordWalk::skip(long count)
{
    // Others may have changed records since they were read.
    ahead_.dropStale();
    if (count == 0) {
        if (!eof_)
            landOn(recno_, 0);
        return;
    }
    bof_ = false;
    for (; count > 0; --count) {
        if (eof_)
            return;
        if (!next()) {
            toEnd();
            return;
        }
    }
    for (; count < 0; ++count) {
        const bool moved = eof_ ? last() : prev();
        if (!moved) {
            if (!first())
                toEnd();
            bof_ = true;
            return;
        }
    }
}

void RecordWalk::goTo(std::uint32_t recno)
{
    startMove();
    if (recno < 1 || !ahead_.inFile(recno)) {
        toEnd();
        return;
    }
    landOn(recno, 0);
}

bool RecordWalk::seek(const std::string& key, bool soft)
{
    startMove();
    found_ = false;
    ReadBracket bracket(indexes_);
    if (!scanIndex(order_->file->seek(order_->tag, key), 1)) {
        toEnd();
        return false;
    }
    found_ = entry_->key.compare(0, key.size(), key) == 0;
    if (!found_ && !soft)
        toEnd();
    return found_;
}

} // namespace vz::table
