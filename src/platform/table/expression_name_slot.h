#pragma once
// Where one name of an expression text was last found.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vz::table {
class Value;
} // namespace vz::table

namespace vz::table::expr {

// Remembered between evaluations so that a filter read record after record
// looks each name up once.
struct NameSlot {
    std::uint64_t layout = 0;            // 0: not looked up for any layout yet
    std::optional<std::size_t> position; // in that layout; std::nullopt: no field
    // The memory variable found under the name while memvars::generation() was
    // `generation`.
    const Value* variable = nullptr;
    std::uint64_t generation = 0;
};

} // namespace vz::table::expr
