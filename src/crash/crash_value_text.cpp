/*
 * Quotes a report value by visiting whichever alternative it holds with Quoted, one overload per
 * kind.
 */
#include "crash/crash_value_text.h"

#include "crash/crash_text.h"

namespace vz::crash {

namespace {

struct Quoted {
    std::string operator()(const table::Value& value) const
    {
        // Only character values get double quotes, around their raw bytes; every other table value
        // takes table::plainText.
        if (value.type() == table::ValueType::Character)
            return '"' + value.bytes() + '"';
        return table::plainText(value);
    }
    std::string operator()(const ListValue& list) const
    {
        return "Tam: " + number(static_cast<long long>(list.size), 4);
    }
    std::string operator()(const ObjectValue& object) const { return "Classe: " + object.className; }
    std::string operator()(const CallbackValue&) const { return "{|| ... }"; }
};

} // namespace

std::string CGETINFO(const ReportValue& value) { return std::visit(Quoted{}, value); }

} // namespace vz::crash
