#include "platform/table/memvars.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace vz::table::memvars {
namespace {

std::map<std::string, Value>& registry()
{
    static std::map<std::string, Value> vars;
    return vars;
}

std::string key(std::string_view name)
{
    std::string k(name);
    std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::toupper(c); });
    return k;
}

} // namespace

void set(std::string_view name, Value value) { registry()[key(name)] = std::move(value); }

std::optional<Value> get(std::string_view name)
{
    auto it = registry().find(key(name));
    if (it == registry().end())
        return std::nullopt;
    return it->second;
}

bool exists(std::string_view name) { return registry().count(key(name)) != 0; }

void release(std::string_view name) { registry().erase(key(name)); }

void clearAll() { registry().clear(); }

} // namespace vz::table::memvars
