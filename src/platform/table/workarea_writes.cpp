// Record writes with their keys: put, commit, append, delete.
#include "platform/table/workarea_table.h"

#include "platform/table/dbf_field_codec.h"
#include "platform/table/engine.h"
#include "platform/table/lock.h"
#include "platform/table/table_error.h"

namespace vz::table {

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

} // namespace vz::table
