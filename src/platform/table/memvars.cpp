/*
 * Keeps one process-wide map of memory variables keyed by the upper-cased name, which makes every
 * accessor case-insensitive, plus a change counter bumped by set, release and clearAll.
 */
#include "platform/table/memvars.h"

#include "platform/text/ascii_case.h"

#include <map>

namespace vz::table::memvars {
namespace {

std::map<std::string, Value>& registry()
{
    // Function-local statics are built on first use, so no other static initialiser can reach them
    // unbuilt.
    static std::map<std::string, Value> vars;
    return vars;
}

std::uint64_t& changes()
{
    static std::uint64_t count = 0;
    return count;
}

std::string key(std::string_view name)
{
    return text::upperAscii(name);
}

} // namespace

void set(std::string_view name, Value value)
{
    registry()[key(name)] = std::move(value);
    ++changes();
}

std::optional<Value> get(std::string_view name)
{
    const Value* value = find(name);
    // Returns a copy, unlike find(), which hands out the stored value.
    return value ? std::optional<Value>(*value) : std::nullopt;
}

const Value* find(std::string_view name)
{
    auto it = registry().find(key(name));
    return it == registry().end() ? nullptr : &it->second;
}

std::uint64_t generation() { return changes(); }

bool exists(std::string_view name) { return registry().count(key(name)) != 0; }

void release(std::string_view name)
{
    // Counts a change even when no variable of that name existed.
    registry().erase(key(name));
    ++changes();
}

void clearAll()
{
    registry().clear();
    ++changes();
}

} // namespace vz::table::memvars
