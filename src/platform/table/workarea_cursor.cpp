// The record pointer: each move writes what is pending, then the walk moves.
#include "platform/table/workarea_table.h"

#include "platform/table/cdx_keys.h"

#include <algorithm>

namespace vz::table {

// While an appended record is not yet on disk, the walk can stand past the file's count, so the
// larger of the two is the count. For example, 10 records on disk and an append at 11 gives 11.
std::uint32_t TableArea::lastRec()
{
    const std::uint32_t onDisk = dbf_->recordCount();
    return pending_.appending() ? std::max(onDisk, walk_.recno()) : onDisk;
}

std::string TableArea::keyOf(const TagOrder& order, std::string_view record) const
{
    return order.key.make(record);
}

// Each move first writes the pending change. A failed write throws before the walk moves, so the
// pointer stays on the record that failed.
void TableArea::goTop()
{
    flush();
    walk_.top();
}

void TableArea::goBottom()
{
    flush();
    walk_.bottom();
}

void TableArea::skip(long count)
{
    flush();
    walk_.skip(count);
}

void TableArea::goTo(std::uint32_t recno)
{
    flush();
    walk_.goTo(recno);
}

// A character key is cut to the tag's key length, and a shorter one is kept whole so the walk can
// match it as a prefix. For example, with a key length of 8, "SMITHSONIAN" becomes "SMITHSON" and
// "SM" stays "SM". Numbers and dates are encoded at the fixed numeric key length, and a value of
// another type throws Usage with the value attached.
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
    const TagOrder* order = activeOrder();
    // In record order there is no key to seek.
    if (!order)
        usage(alias_ + ": seek needs an active order");
    return walk_.seek(seekKey(key, order->info), soft);
}

} // namespace vz::table
