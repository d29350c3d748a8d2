#include "platform/table/value.h"

namespace vz::table {

const std::string& Value::bytes() const
{
    static const std::string empty;
    const auto* s = std::get_if<std::string>(&v_);
    return s ? *s : empty;
}

Decimal Value::decimal() const
{
    const auto* d = std::get_if<Decimal>(&v_);
    return d ? *d : Decimal();
}

Date Value::date() const
{
    const auto* d = std::get_if<Date>(&v_);
    return d ? *d : Date();
}

bool Value::logical() const
{
    const auto* b = std::get_if<bool>(&v_);
    return b && *b;
}

} // namespace vz::table
