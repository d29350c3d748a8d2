#pragma once
// The filter of a work area, compiled once when it is set: the condition a
// record must meet (a text expression or a caller's predicate), its text for
// filterText(), and the days it keeps to, from which the keys of an order
// beginning with that date that it may accept follow (the key span). A walk
// starts at the span's near end and stops past its far end instead of
// reading every record to refuse it. The span is worked out again when the
// order or the memory variables the filter reads change.
#include "platform/table/index_types.h"
#include "platform/table/dbf_file.h"
#include "platform/table/expression.h"
#include "platform/table/filter_dates.h"
#include "platform/table/key_maker.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vz::table {

class WorkArea;

// Keys from `from` on and before `after`; an empty end is open. Keys are
// compared by the span's prefix length.
struct KeySpan {
    std::string from, after;

    // Past the span in a walk's direction: no further entry can pass.
    bool past(const KeyEntry& entry, int direction) const;
    // Short of the span in a walk's direction: the walk can jump to its near end.
    bool shortOf(const KeyEntry& entry, int direction) const;
};

class FilterBounds {
public:
    // A text filter: compiled here (throws ExpressionError); its own
    // conditions on the table's date fields give its days.
    void setText(std::string_view expression, const DbfFile& table);
    // A caller's predicate with its text and the days it keeps to, if any.
    void setPredicate(std::function<bool(const WorkArea&)> predicate, std::string text,
                      std::optional<FilterDates> days);
    void clear();

    const std::string& text() const { return text_; }
    // Whether the record (the area's current one) passes; a text filter that
    // gives no logical value is the caller's mistake (TableError Usage).
    bool accepts(const WorkArea& area, const DbfFile& table, std::string_view record) const;
    // The keys of an order the filter may accept; nullptr when it bounds
    // none. `order` tells the orders apart (the area's focus).
    const KeySpan* keySpan(const KeyMaker& key, int order);
    // The orders changed: a span known is no longer theirs.
    void forgetSpan() { spanKnown_ = false; }

private:
    std::optional<Expression> expression_;
    std::function<bool(const WorkArea&)> predicate_;
    std::string text_;
    std::optional<FilterDates> days_;
    bool spanKnown_ = false; // span_ holds for spanOrder_ and spanGeneration_
    int spanOrder_ = 0;
    std::uint64_t spanGeneration_ = 0;
    std::optional<KeySpan> span_;
};

} // namespace vz::table
