// Record writes with their keys: put, commit, append, delete.
#include "platform/table/workarea_table.h"

#include "platform/invariant.h"
#include "platform/table/dbf_field_codec.h"
#include "platform/table/engine_settings.h"
#include "platform/table/index_write.h"
#include "platform/table/table_error.h"

#include <algorithm>

namespace vz::table {

void TableArea::requireWritable() const
{
    if (walk_.eof())
        usage(alias_ + ": no current record to write");
    if (!locks_.holds(walk_.recno()))
        usage(alias_ + ": record " + std::to_string(walk_.recno()) + " is not locked");
}

void TableArea::captureKeys()
{
    if (pending_.needsKeys())
        pending_.captureKeys(pending_.appending() ? std::vector<std::string>(orders_.size()) : keysOf(walk_.record()));
}

void TableArea::storeField(int index, const Value& value)
{
    const FieldDef& def = dbf_->fields()[static_cast<std::size_t>(index)];
    char* out = walk_.changeRecord().data() + dbf_->fieldOffset(index);
    if (def.type == 'M') {
        FptFile* memo = dbf_->memo();
        if (value.type() != ValueType::Character)
            usage(alias_ + ": field " + def.name + ": a text value is expected",
                  os::ErrorArguments{{'C', def.name}, errorArgument(value)});
        encodeMemoBlock(memo ? memo->write(value.bytes()) : 0, def.length, out);
        return;
    }
    try {
        encodeField(def, value, out);
    } catch (const TableError& e) {
        throw TableError(e.kind(), alias_ + ": " + e.what(), dbf_->path(), e.reason(),
                         os::ErrorArguments{{'C', def.name}, errorArgument(value)});
    }
}

void TableArea::put(std::string_view field, const Value& value)
{
    const auto index = dbf_->fieldIndex(field);
    if (!index)
        usage(alias_ + ": no field " + std::string(field),
              os::ErrorArguments{{'C', std::string(field)}, errorArgument(value)});
    requireWritable();
    pending_.beginChange(walk_.record());
    captureKeys();
    storeField(*index, value);
    pending_.changed();
}

std::vector<std::string> TableArea::keysOf(std::string_view record) const
{
    std::vector<std::string> keys;
    keys.reserve(orders_.size());
    for (const auto& order : orders_)
        keys.push_back(keyOf(order, record));
    return keys;
}

std::vector<CdxFile*> TableArea::filesToWrite(const std::vector<bool>& changed) const
{
    std::vector<CdxFile*> files;
    for (std::size_t i = 0; i < orders_.size(); ++i)
        if (changed[i] && std::find(files.begin(), files.end(), orders_[i].file) == files.end())
            files.push_back(orders_[i].file);
    return files;
}

void TableArea::changeKeys(const std::vector<bool>& changed, const std::vector<std::string>& oldKeys,
                           const std::vector<std::string>& newKeys, std::uint32_t recno)
{
    walk_.leaveLeaf();
    for (std::size_t i = 0; i < orders_.size(); ++i) {
        if (!changed[i])
            continue;
        const TagOrder& order = orders_[i];
        if (!oldKeys.empty())
            order.file->removeKey(order.tag, {oldKeys[i], recno});
        order.file->insertKey(order.tag, {newKeys[i], recno});
    }
}

void TableArea::flush()
{
    if (!pending_.dirty())
        return;
    try {
        writePending();
    } catch (...) {
        giveUpPending();
        throw;
    }
}

// A record write: the index files whose keys change are locked and marked,
// the record is written, its keys follow, the marks go. Stopped anywhere in
// between, the files stay marked and are rebuilt; a lock not granted leaves
// both files untouched.
void TableArea::writePending()
{
    captureKeys();
    const std::uint32_t recno = walk_.recno();
    const std::string& record = walk_.record();
    std::vector<std::string> newKeys = keysOf(record);
    const std::vector<bool> changed = pending_.changedOrders(newKeys);
    IndexWrite write(filesToWrite(changed));
    VZ_ASSERT(isLocked(recno));
    if (pending_.appending())
        dbf_->writeNewRecord(recno, record);
    else
        dbf_->writeRecord(recno, record);
    if (pending_.noteWrite())
        dbf_->touchDate();
    walk_.forgetReadAhead();
    changeKeys(changed, pending_.oldKeys(), newKeys, recno);
    write.finish();
    pending_.written(std::move(newKeys));
    walk_.keyWritten();
}

// The write failed: the change is given up, so that no later write (a move,
// a close) makes it behind the caller's back, who was told it failed. The
// record goes back to its bytes before the change; a blank record appended
// here is marked deleted, an exclusive append leaves the file. Index files
// the write reached stay marked and are rebuilt from the table. When this
// write fails too, the record stays as the failed write left it.
void TableArea::giveUpPending() noexcept
{
    const std::uint32_t recno = walk_.recno();
    const std::optional<std::string> before = pending_.giveUp(recno);
    walk_.forgetReadAhead();
    walk_.forgetEntry();
    try {
        if (before) {
            walk_.changeRecord() = *before;
            dbf_->writeRecord(recno, *before);
        } else {
            dbf_->withdrawNewRecord(recno);
            walk_.toEnd();
        }
    } catch (const TableError&) {
        // The caller has the first failure; the record is as it left it.
    }
}

void TableArea::commit()
{
    flush();
    if (pending_.modified() && !shared_)
        dbf_->writeHeader(dbf_->recordCount());
}

// A shared append, under the append lock: the blank record and the header
// are written together with the blank record's keys, inside one marked write
// of the index files, so that no record is ever in the table without keys.
void TableArea::appendShared(std::uint32_t recno, const std::string& blank, const std::vector<std::string>& keys)
{
    IndexWrite write(filesToWrite(std::vector<bool>(orders_.size(), true)));
    VZ_ASSERT(isLocked(recno));
    bool counted = false; // the header counts the blank record
    try {
        dbf_->writeNewRecord(recno, blank);
        dbf_->writeHeader(recno);
        counted = true;
        changeKeys(std::vector<bool>(orders_.size(), true), {}, keys, recno);
        write.finish();
    } catch (const TableError&) {
        // The blank record would show as an empty entry: it leaves the file
        // while no header counts it (no one else appends meanwhile), else it
        // is marked deleted. The index files stay marked.
        try {
            if (!counted) {
                dbf_->withdrawNewRecord(recno);
            } else {
                std::string gone = blank;
                gone[0] = '*';
                dbf_->writeRecord(recno, gone);
            }
        } catch (const TableError&) {
            // The caller has the first failure.
        }
        locks_.releaseRecords();
        throw;
    }
}

bool TableArea::append()
{
    flush();
    walk_.forgetReadAhead();
    const std::string blank = dbf_->blankRecord();
    const std::vector<std::string> blankKeys = keysOf(blank);
    std::uint32_t recno = 0;
    if (!shared_) {
        // Written with its keys by the next flush (commit, or any move).
        recno = dbf_->recordCount() + 1;
    } else {
        {
            const AppendLock appendLock(locks_);
            if (!appendLock.held()) {
                setNetErr(true);
                return false;
            }
            recno = dbf_->recordCount() + 1;
            if (!locks_.lockAppended(recno)) {
                setNetErr(true);
                return false;
            }
            appendShared(recno, blank, blankKeys);
        }
        pending_.noteWrite();
    }
    walk_.appended(recno);
    pending_.appended(recno, blank, blankKeys, !shared_);
    setNetErr(false);
    return true;
}

void TableArea::deleteRecord()
{
    requireWritable();
    pending_.beginChange(walk_.record());
    captureKeys();
    walk_.changeRecord()[0] = '*';
    pending_.changed();
    flush();
}

} // namespace vz::table
