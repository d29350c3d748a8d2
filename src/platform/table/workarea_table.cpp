#include "platform/table/workarea_table.h"

#include "platform/table/ascii_case.h"
#include "platform/table/cdx_keys.h"
#include "platform/table/dbf_field_codec.h"
#include "platform/table/engine.h"
#include "platform/table/engine_paths.h"
#include "platform/table/lock.h"
#include "platform/table/table_error.h"
#include "platform/table/tag_keys.h"
#include "platform/table/workarea_record.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <thread>

namespace vz::table {
namespace {

constexpr std::size_t kReadAheadBytes = 64 * 1024;
// A shared move's first read: most moves land on one of the first records
// they read, and what is read ahead is dropped at the next move.
constexpr std::uint32_t kFirstSharedReadAhead = 8;
constexpr int kMaxCharacterKey = 240;

[[noreturn]] void usage(const std::string& message)
{
    throw TableError(TableError::Kind::Usage, message);
}

bool samePath(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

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

TableArea::TableArea(int number, std::string alias, const std::filesystem::path& path, OpenMode mode)
    : number_(number), alias_(std::move(alias)), shared_(mode == OpenMode::Shared),
      dbf_(DbfFile::open(path, mode)), locks_(false, dbf_->headerLength(), dbf_->recordLength())
{
    const auto own = structuralIndexPath(path);
    std::error_code ec;
    if (std::filesystem::exists(own, ec)) {
        indexes_.push_back(CdxFile::open(own, mode));
        structuralOpen_ = true;
    }
    updateLockLayout();
    rebuildOrders();
    focus_ = orders_.empty() ? 0 : 1;
    record_ = dbf_->blankRecord();
    goTop();
}

TableArea::~TableArea()
{
    try {
        close();
    } catch (...) {
        // Nothing a destructor can report; the caller's close() reports it.
    }
}

void TableArea::close()
{
    flush();
    if (modified_ && !shared_)
        dbf_->writeHeader(dbf_->recordCount());
    modified_ = false;
    releaseRecordLocks();
    if (fileLocked_)
        unlockRange(dbf_->fd(), locks_.file());
    fileLocked_ = false;
}

// ---- structure ------------------------------------------------------------

std::string TableArea::fieldName(int position) const
{
    const auto& fields = dbf_->fields();
    if (position < 1 || position > static_cast<int>(fields.size()))
        return {};
    return fields[static_cast<std::size_t>(position - 1)].name;
}

std::optional<int> TableArea::fieldPos(std::string_view name) const
{
    const auto index = dbf_->fieldIndex(name);
    return index ? std::optional<int>(*index + 1) : std::nullopt;
}

Value TableArea::get(std::string_view field) const
{
    const auto index = dbf_->fieldIndex(field);
    if (!index)
        usage(alias_ + ": no field " + std::string(field));
    return RecordView(*dbf_, record_).value(*index);
}

Value TableArea::get(int position) const
{
    if (position < 1 || position > static_cast<int>(dbf_->fields().size()))
        usage(alias_ + ": no field at position " + std::to_string(position));
    return RecordView(*dbf_, record_).value(position - 1);
}

// ---- positioning ----------------------------------------------------------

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

bool TableArea::visibleHere()
{
    if (deletedHidden() && record_[0] == '*')
        return false;
    if (filterExpression_) {
        const Value v = filterExpression_->evaluate(RecordView(*dbf_, record_));
        if (v.type() != ValueType::Logical)
            usage(alias_ + ": the filter \"" + filterText_ + "\" does not give true or false");
        return v.logical();
    }
    if (filterPredicate_)
        return filterPredicate_(*this);
    return true;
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
    const Order& order = orders_[static_cast<std::size_t>(focus_ - 1)];
    while (entry) {
        if (entry->recno == 0 || !inFile(entry->recno))
            throw TableError(TableError::Kind::Corrupt, order.file->path().string() + ": tag " + order.info.name
                                 + " names record " + std::to_string(entry->recno) + ", which the table lacks");
        if (landOn(entry->recno, 0)) {
            entry_ = entry;
            return true;
        }
        entry = direction > 0 ? order.file->next(order.tag, *entry) : order.file->prev(order.tag, *entry);
    }
    return false;
}

bool TableArea::toFirst()
{
    if (focus_ == 0)
        return scanRecords(1, 1);
    ReadBracket bracket(indexes_);
    const Order& order = orders_[static_cast<std::size_t>(focus_ - 1)];
    return scanIndex(order.file->first(order.tag), 1);
}

bool TableArea::toLast()
{
    if (focus_ == 0)
        return scanRecords(dbf_->recordCount(), -1);
    ReadBracket bracket(indexes_);
    const Order& order = orders_[static_cast<std::size_t>(focus_ - 1)];
    return scanIndex(order.file->last(order.tag), -1);
}

bool TableArea::stepForward()
{
    if (focus_ == 0)
        return scanRecords(recno_ + 1, 1);
    ReadBracket bracket(indexes_);
    const Order& order = orders_[static_cast<std::size_t>(focus_ - 1)];
    return scanIndex(order.file->next(order.tag, currentEntry()), 1);
}

bool TableArea::stepBackward()
{
    if (focus_ == 0)
        return recno_ > 1 && scanRecords(recno_ - 1, -1);
    ReadBracket bracket(indexes_);
    const Order& order = orders_[static_cast<std::size_t>(focus_ - 1)];
    return scanIndex(order.file->prev(order.tag, currentEntry()), -1);
}

KeyEntry TableArea::currentEntry()
{
    if (!entry_)
        entry_ = KeyEntry{keyOf(orders_[static_cast<std::size_t>(focus_ - 1)], record_), recno_};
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
    if (focus_ == 0)
        usage(alias_ + ": seek needs an active order");
    const Order& order = orders_[static_cast<std::size_t>(focus_ - 1)];
    const std::string wanted = seekKey(key, order.info);
    ReadBracket bracket(indexes_);
    if (!scanIndex(order.file->seek(order.tag, wanted), 1)) {
        toEnd();
        return false;
    }
    found_ = entry_->key.compare(0, wanted.size(), wanted) == 0;
    if (!found_ && !soft)
        toEnd();
    return found_;
}

// ---- orders ---------------------------------------------------------------

void TableArea::rebuildOrders()
{
    orders_.clear();
    const std::string blank = dbf_->blankRecord();
    for (const auto& file : indexes_) {
        const auto tags = file->tags();
        for (std::size_t i = 0; i < tags.size(); ++i) {
            std::optional<KeyMaker> key;
            try {
                key.emplace(*dbf_, tags[i].keyExpression);
            } catch (const ExpressionError& e) {
                throw TableError(TableError::Kind::Corrupt, file->path().string() + ": tag " + tags[i].name
                                     + " has a key this engine cannot evaluate: " + e.what());
            }
            Order order{file.get(), static_cast<int>(i), tags[i], std::move(*key)};
            // The file does not say what a key holds; the expression does.
            const KeyType type = keyTypeOf(order.key.expression().evaluate(RecordView(*dbf_, blank)));
            if (type != order.info.keyType) {
                file->setKeyType(static_cast<int>(i), type);
                order.info.keyType = type;
            }
            order.key.setFormat(order.info.keyType, order.info.keyLength);
            orders_.push_back(std::move(order));
        }
    }
    keysCaptured_ = false;
    entry_.reset();
}

void TableArea::updateLockLayout()
{
    locks_ = DbfLockLayout(structuralOpen_, dbf_->headerLength(), dbf_->recordLength());
}

std::vector<TagInfo> TableArea::orders() const
{
    std::vector<TagInfo> infos;
    for (const auto& order : orders_)
        infos.push_back(order.info);
    return infos;
}

CdxFile* TableArea::openIndex(const std::filesystem::path& path, bool create)
{
    for (const auto& file : indexes_)
        if (samePath(file->path(), path))
            return file.get();
    const OpenMode mode = shared_ ? OpenMode::Shared : OpenMode::Exclusive;
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    if (!exists && !create)
        throw TableError(TableError::Kind::NotFound, path.string() + ": index file not found");
    auto file = exists ? CdxFile::open(path, mode) : CdxFile::create(path, mode);
    CdxFile* raw = file.get();
    if (samePath(path, structuralIndexPath(dbf_->path()))) {
        indexes_.insert(indexes_.begin(), std::move(file));
        structuralOpen_ = true;
        if (lockedRecords_.empty() && !fileLocked_)
            updateLockLayout();
    } else {
        indexes_.push_back(std::move(file));
    }
    return raw;
}

void TableArea::ordListAdd(const std::filesystem::path& cdxPath)
{
    flush();
    const auto path = resolveIndexPath(cdxPath);
    CdxFile* file = openIndex(path, false);
    const std::string focusName = focus_ > 0 ? orders_[static_cast<std::size_t>(focus_ - 1)].info.name : "";
    rebuildOrders();
    if (!focusName.empty()) {
        ordSetFocus(focusName);
        return;
    }
    for (std::size_t i = 0; i < orders_.size(); ++i)
        if (orders_[i].file == file) {
            focus_ = static_cast<int>(i + 1);
            return;
        }
}

void TableArea::ordListClear()
{
    flush();
    const std::size_t keep = structuralOpen_ ? 1 : 0;
    if (indexes_.size() > keep)
        indexes_.erase(indexes_.begin() + static_cast<std::ptrdiff_t>(keep), indexes_.end());
    rebuildOrders();
    if (focus_ > static_cast<int>(orders_.size()))
        focus_ = 0;
}

void TableArea::ordSetFocus(int order)
{
    flush();
    focus_ = (order >= 0 && order <= static_cast<int>(orders_.size())) ? order : 0;
    entry_.reset();
}

void TableArea::ordSetFocus(std::string_view tagName)
{
    const std::string wanted = upperAscii(tagName);
    for (std::size_t i = 0; i < orders_.size(); ++i)
        if (orders_[i].info.name == wanted) {
            ordSetFocus(static_cast<int>(i + 1));
            return;
        }
    ordSetFocus(0);
}

void TableArea::forEachRecord(const std::function<void(std::uint32_t, std::string_view)>& visit) const
{
    const std::uint32_t length = dbf_->recordLength();
    const std::uint32_t chunk = std::max<std::uint32_t>(1, (1u << 20) / length);
    std::string buffer(std::size_t(chunk) * length, '\0');
    const std::uint32_t count = dbf_->recordCount();
    for (std::uint32_t first = 1; first <= count; first += chunk) {
        const std::uint32_t got = dbf_->readRecords(first, std::min(chunk, count - first + 1), buffer.data());
        for (std::uint32_t i = 0; i < got; ++i)
            visit(first + i, std::string_view(buffer).substr(std::size_t(i) * length, length));
    }
}

void TableArea::buildTags(const std::vector<std::pair<CdxFile*, TagInfo>>& tags)
{
    TagKeys keys(*dbf_, tags, dbf_->recordCount());
    forEachRecord([&](std::uint32_t recno, std::string_view record) { keys.add(recno, record); });
    keys.write();
}

TagInfo TableArea::tagFormat(std::string_view tagName, std::string_view keyExpression) const
{
    const std::string name = upperAscii(tagName);
    if (name.empty() || name.size() > 10)
        usage("tag name \"" + std::string(tagName) + "\" must have 1 to 10 characters");
    const Expression key = Expression::compile(keyExpression);
    const Value sample = key.evaluate(RecordView(*dbf_, dbf_->blankRecord()));
    if (sample.type() != ValueType::Character && sample.type() != ValueType::Numeric
        && sample.type() != ValueType::Date)
        usage("the key \"" + std::string(keyExpression) + "\" must give a text, a number or a date");
    TagInfo info;
    info.name = name;
    info.keyExpression = std::string(keyExpression);
    info.keyType = keyTypeOf(sample);
    info.keyLength = info.keyType == KeyType::Character ? static_cast<int>(sample.bytes().size()) : kNumericKeyLength;
    if (info.keyLength < 1 || info.keyLength > kMaxCharacterKey)
        usage("the key \"" + std::string(keyExpression) + "\" gives keys of an unusable length");
    return info;
}

void TableArea::ordCreate(const std::filesystem::path& cdxPath, std::string_view tagName,
                          std::string_view keyExpression)
{
    ordCreate(cdxPath, {TagSpec{std::string(tagName), std::string(keyExpression)}});
}

void TableArea::ordCreate(const std::filesystem::path& cdxPath, const std::vector<TagSpec>& specs)
{
    flush();
    if (specs.empty())
        return;
    std::vector<TagInfo> infos;
    for (const auto& wanted : specs) {
        TagInfo info = tagFormat(wanted.name, wanted.keyExpression);
        // A name given twice: the later key wins, as one create after another.
        std::erase_if(infos, [&](const TagInfo& earlier) { return earlier.name == info.name; });
        infos.push_back(std::move(info));
    }
    const bool structural = cdxPath.empty();
    const auto path = structural ? structuralIndexPath(dbf_->path()) : resolveIndexPath(cdxPath);
    CdxFile* file = openIndex(path, true);
    std::vector<std::pair<CdxFile*, TagInfo>> tags;
    for (auto& info : infos)
        tags.emplace_back(file, std::move(info));
    buildTags(tags);
    if (samePath(path, structuralIndexPath(dbf_->path())))
        dbf_->setStructuralIndexFlag(true);
    rebuildOrders();
    ordSetFocus(tags.back().second.name);
}

// ---- writing --------------------------------------------------------------

void TableArea::requireWritable() const
{
    if (eof_)
        usage(alias_ + ": no current record to write");
    if (shared_ && !fileLocked_ && lockedRecords_.count(recno_) == 0)
        usage(alias_ + ": record " + std::to_string(recno_) + " is not locked");
}

void TableArea::captureKeys()
{
    if (keysCaptured_)
        return;
    committedKeys_.clear();
    for (const auto& order : orders_)
        committedKeys_.push_back(keysMissing_ ? std::string() : keyOf(order, record_));
    keysCaptured_ = true;
}

void TableArea::storeField(int index, const Value& value)
{
    const FieldDef& def = dbf_->fields()[static_cast<std::size_t>(index)];
    char* out = record_.data() + dbf_->fieldOffset(index);
    if (def.type == 'M') {
        FptFile* memo = dbf_->memo();
        if (value.type() != ValueType::Character)
            usage("field " + def.name + ": a text value is expected");
        encodeMemoBlock(memo ? memo->write(value.bytes()) : 0, def.length, out);
        return;
    }
    encodeField(def, value, out);
}

void TableArea::put(std::string_view field, const Value& value)
{
    const auto index = dbf_->fieldIndex(field);
    if (!index)
        usage(alias_ + ": no field " + std::string(field));
    requireWritable();
    if (!dirty_) {
        keysCaptured_ = false;
        captureKeys();
    }
    storeField(*index, value);
    dirty_ = true;
}

void TableArea::writeKeys(const std::vector<std::string>& oldKeys, const std::vector<std::string>& newKeys,
                          bool insertOnly)
{
    for (const auto& file : indexes_) {
        bool changes = false;
        for (std::size_t i = 0; i < orders_.size() && !changes; ++i)
            changes = orders_[i].file == file.get() && (insertOnly || oldKeys[i] != newKeys[i]);
        if (!changes)
            continue;
        file->beginWrite();
        try {
            for (std::size_t i = 0; i < orders_.size(); ++i) {
                if (orders_[i].file != file.get() || (!insertOnly && oldKeys[i] == newKeys[i]))
                    continue;
                if (!insertOnly)
                    file->removeKey(orders_[i].tag, {oldKeys[i], recno_});
                file->insertKey(orders_[i].tag, {newKeys[i], recno_});
            }
        } catch (...) {
            file->endWrite();
            throw;
        }
        file->endWrite();
    }
}

void TableArea::flush()
{
    if (!dirty_)
        return;
    captureKeys();
    std::vector<std::string> newKeys;
    for (const auto& order : orders_)
        newKeys.push_back(keyOf(order, record_));
    // The record reaches the file before its keys: an interrupted write leaves
    // an index that at worst misses this change, never one naming a record
    // that is not there.
    if (pendingAppend_)
        dbf_->writeNewRecord(recno_, record_);
    else
        dbf_->writeRecord(recno_, record_);
    if (!modified_) {
        dbf_->touchDate();
        modified_ = true;
    }
    aheadCount_ = 0;
    writeKeys(committedKeys_, newKeys, keysMissing_);
    committedKeys_ = std::move(newKeys);
    pendingAppend_ = false;
    keysMissing_ = false;
    dirty_ = false;
    if (focus_ > 0)
        entry_ = KeyEntry{committedKeys_[static_cast<std::size_t>(focus_ - 1)], recno_};
}

void TableArea::commit()
{
    flush();
    if (modified_ && !shared_)
        dbf_->writeHeader(dbf_->recordCount());
}

void TableArea::releaseRecordLocks()
{
    for (std::uint32_t recno : lockedRecords_)
        unlockRange(dbf_->fd(), locks_.record(recno));
    lockedRecords_.clear();
}

bool TableArea::takeAppendLock()
{
    // Others hold it only for the moment of their append: a short wait.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (tryLockRange(dbf_->fd(), locks_.append()))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool TableArea::append()
{
    flush();
    aheadCount_ = 0;
    const std::string blank = dbf_->blankRecord();
    std::uint32_t recno = 0;
    if (!shared_) {
        recno = dbf_->recordCount() + 1;
        pendingAppend_ = true;
        dirty_ = true;
    } else {
        if (!takeAppendLock()) {
            setNetErr(true);
            return false;
        }
        try {
            recno = dbf_->recordCount() + 1;
            if (!fileLocked_) {
                releaseRecordLocks();
                if (!tryLockRange(dbf_->fd(), locks_.record(recno))) {
                    unlockRange(dbf_->fd(), locks_.append());
                    setNetErr(true);
                    return false;
                }
                lockedRecords_.insert(recno);
            }
            dbf_->writeNewRecord(recno, blank);
            dbf_->writeHeader(recno);
        } catch (...) {
            unlockRange(dbf_->fd(), locks_.append());
            throw;
        }
        unlockRange(dbf_->fd(), locks_.append());
        modified_ = true;
    }
    recno_ = recno;
    record_ = blank;
    eof_ = bof_ = false;
    entry_.reset();
    // The new record's keys reach the index when the record is next written
    // (commit, or any move), as other engines of the format do it; until then
    // it is dirty so that a blank record gets its keys too.
    keysMissing_ = true;
    keysCaptured_ = false;
    dirty_ = true;
    setNetErr(false);
    return true;
}

bool TableArea::rlock()
{
    if (!shared_)
        return true;
    if (eof_)
        return false;
    flush();
    if (fileLocked_)
        return true;
    const bool held = lockedRecords_.count(recno_) > 0;
    for (auto it = lockedRecords_.begin(); it != lockedRecords_.end();) {
        if (*it == recno_) {
            ++it;
            continue;
        }
        unlockRange(dbf_->fd(), locks_.record(*it));
        it = lockedRecords_.erase(it);
    }
    if (!held) {
        if (!tryLockRange(dbf_->fd(), locks_.record(recno_)))
            return false;
        lockedRecords_.insert(recno_);
    }
    // Under the lock the record is read again: another process may have
    // written it since it was positioned.
    dbf_->readRecord(recno_, record_);
    keysCaptured_ = false;
    entry_.reset();
    return true;
}

void TableArea::unlock()
{
    flush();
    releaseRecordLocks();
    if (fileLocked_)
        unlockRange(dbf_->fd(), locks_.file());
    fileLocked_ = false;
}

bool TableArea::flock()
{
    if (!shared_)
        return true;
    flush();
    if (fileLocked_)
        return true;
    releaseRecordLocks();
    fileLocked_ = tryLockRange(dbf_->fd(), locks_.file());
    if (fileLocked_ && !eof_) {
        dbf_->readRecord(recno_, record_);
        keysCaptured_ = false;
        entry_.reset();
    }
    return fileLocked_;
}

bool TableArea::isLocked(std::uint32_t recno) const
{
    return !shared_ || fileLocked_ || lockedRecords_.count(recno) > 0;
}

void TableArea::deleteRecord()
{
    requireWritable();
    if (!dirty_) {
        keysCaptured_ = false;
        captureKeys();
    }
    record_[0] = '*';
    dirty_ = true;
    flush();
}

void TableArea::pack()
{
    if (shared_)
        usage(alias_ + ": pack needs the table in exclusive use");
    flush();
    const auto temp = siblingTempPath(dbf_->path());
    std::uint32_t kept = 0;
    // The kept records' keys are gathered in the same pass, under their new numbers.
    std::vector<std::pair<CdxFile*, TagInfo>> tags;
    for (const auto& order : orders_)
        tags.emplace_back(order.file, order.info);
    TagKeys keys(*dbf_, tags, dbf_->recordCount());
    try {
        FileHandle out = FileHandle::create(temp);
        const std::string header = dbf_->headerBytes();
        out.writeAt(0, header.data(), header.size());
        std::string buffer;
        const std::size_t flushAt = 1u << 20;
        std::uint64_t offset = header.size();
        forEachRecord([&](std::uint32_t, std::string_view record) {
            if (record[0] == '*')
                return;
            buffer.append(record);
            keys.add(++kept, record);
            if (buffer.size() >= flushAt) {
                out.writeAt(offset, buffer.data(), buffer.size());
                offset += buffer.size();
                buffer.clear();
            }
        });
        buffer.push_back(0x1A);
        out.writeAt(offset, buffer.data(), buffer.size());
        // Memo blocks stay where they are: the kept records still name them.
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        throw;
    }
    dbf_->replaceWith(temp);
    knownCount_ = 0;
    dbf_->writeHeader(kept);
    modified_ = true;
    keys.write();
    rebuildOrders();
    goTop();
}

// ---- filters --------------------------------------------------------------

void TableArea::setFilter(std::string_view expression)
{
    filterExpression_ = Expression::compile(expression);
    filterPredicate_ = nullptr;
    filterText_ = std::string(expression);
}

void TableArea::setFilter(std::function<bool(const WorkArea&)> predicate, std::string expression)
{
    filterExpression_.reset();
    filterPredicate_ = std::move(predicate);
    filterText_ = std::move(expression);
}

void TableArea::clearFilter()
{
    filterExpression_.reset();
    filterPredicate_ = nullptr;
    filterText_.clear();
}

// ---- copies ---------------------------------------------------------------

void TableArea::copyStructure(const std::filesystem::path& target) const
{
    DbfFile::create(target, dbf_->fields());
}

void TableArea::appendFrom(const std::filesystem::path& source)
{
    flush();
    const auto sourcePath = resolveTablePath(source);
    const auto from = DbfFile::open(sourcePath, OpenMode::Shared);
    // Pairs of (source index, target index) of the fields both tables have
    // under the same name and type.
    std::vector<std::pair<int, int>> pairs;
    const auto& fields = from->fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto target = dbf_->fieldIndex(fields[i].name);
        if (!target)
            continue;
        const char type = dbf_->fields()[static_cast<std::size_t>(*target)].type;
        const char sourceType = fields[i].type == 'F' ? 'N' : fields[i].type;
        if (type == sourceType)
            pairs.emplace_back(static_cast<int>(i), *target);
    }
    const bool hideDeleted = deletedHidden();
    const std::uint32_t count = from->recordCount();
    std::string record;
    for (std::uint32_t recno = 1; recno <= count; ++recno) {
        from->readRecord(recno, record);
        const RecordView view(*from, record);
        if (hideDeleted && view.deleted())
            continue;
        if (!append())
            return; // NETERR tells the caller
        for (const auto& [src, dst] : pairs)
            storeField(dst, view.value(src));
        dirty_ = true;
        flush();
    }
    if (!shared_)
        commit();
    else
        releaseRecordLocks();
}

} // namespace vz::table
