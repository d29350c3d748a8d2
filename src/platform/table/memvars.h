#pragma once
// The process's memory variables by name (case-insensitive): the globals of the
// session and the private variables a feature declares for its filters, so that
// a filter text such as "datamov>=vdataini" finds VDATAINI.
#include "platform/table/value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vz::table::memvars {

void set(std::string_view name, Value value);
std::optional<Value> get(std::string_view name);
// The stored variable without a copy, or nullptr; valid while generation()
// stays the same.
const Value* find(std::string_view name);
// Changes whenever a variable is set, released or cleared, so that a reader
// evaluating a filter record after record can keep what find() gave.
std::uint64_t generation();
bool exists(std::string_view name);
void release(std::string_view name);
// Removes every variable (tests start from a clean registry).
void clearAll();

} // namespace vz::table::memvars
