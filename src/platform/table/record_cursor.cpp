/*
 * Moves the cursor's record bytes, number and flags onto a record, past the end or onto a new
 * append, each time dropping the known index entry.
 */
#include "platform/table/record_cursor.h"

namespace vz::table {

void RecordCursor::land(std::uint32_t recno, int direction, std::string_view known)
{
    // With no bytes given, the read-ahead loads the record for the move's direction.
    if (known.empty())
        ahead_.load(recno, direction, record_);
    else
        record_.assign(known);
    recno_ = recno;
    eof_ = false;
    entry_.reset();
}

void RecordCursor::toEnd()
{
    recno_ = table_.recordCount() + 1;
    record_ = table_.blankRecord();
    eof_ = true;
    entry_.reset();
}

void RecordCursor::readAgain()
{
    table_.readRecord(recno_, record_);
    entry_.reset();
}

void RecordCursor::appended(std::uint32_t recno)
{
    recno_ = recno;
    record_ = table_.blankRecord();
    // An append clears both flags, whereas land() leaves bof to the caller.
    eof_ = bof_ = false;
    entry_.reset();
}

} // namespace vz::table
