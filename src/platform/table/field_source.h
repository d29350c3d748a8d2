#pragma once
// What an expression reads names from: the fields of one record.
#include "platform/table/value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vz::table {

// Where names are looked up: the fields of the record being evaluated. Names
// that are no field are looked up among the memory variables (memvars.h).
class FieldSource {
public:
    virtual ~FieldSource() = default;
    // Field by name (upper case, without alias); std::nullopt when no such field.
    virtual std::optional<Value> field(std::string_view upperName) const = 0;

    // Optional fast path for sources evaluated record after record. A source
    // that offers it returns a non-zero layoutId() shared by every source with
    // the same field list and used by no other field list of the process (take
    // one from newLayoutId() when the list is made); an expression then looks a
    // name up once per layout and reads the field by position afterwards.
    virtual std::uint64_t layoutId() const { return 0; }
    // Position of a field in the layout; std::nullopt when no such field.
    virtual std::optional<std::size_t> fieldPosition(std::string_view /*upperName*/) const
    {
        return std::nullopt;
    }
    // The field at a position fieldPosition() gave.
    virtual Value fieldAt(std::size_t /*position*/) const { return {}; }
    // A layout id never returned before in this process.
    static std::uint64_t newLayoutId();
};

} // namespace vz::table
