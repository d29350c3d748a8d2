/*
 * Reads a Value's variant as one type at a time, each getter giving a default when the held
 * alternative is another type. It also turns a value into text and a type letter for an error
 * argument.
 */
#include "platform/table/value.h"

#include "platform/text/date_text.h"

namespace vz::table {

const std::string& Value::bytes() const
{
    // A function-local static, so the returned reference outlives the call when no string is held.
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
    // Only a held true counts; any other alternative reads as false.
    return b && *b;
}

std::string plainText(const Value& value)
{
    switch (value.type()) {
    case ValueType::Nil:
        return {};
    case ValueType::Character:
        return value.bytes();
    case ValueType::Numeric:
        return value.decimal().toString();
    case ValueType::Date:
        return text::formatDate(value.date()).toStdString();
    case ValueType::Logical:
        return value.logical() ? ".T." : ".F.";
    }
    return {};
}

char typeLetter(const Value& value)
{
    switch (value.type()) {
    case ValueType::Character:
        return 'C';
    case ValueType::Numeric:
        return 'N';
    case ValueType::Date:
        return 'D';
    case ValueType::Logical:
        return 'L';
    case ValueType::Nil:
        break;
    }
    // Nil gives 'U'.
    return 'U';
}

os::ErrorArgument errorArgument(const Value& value) { return {typeLetter(value), plainText(value)}; }

} // namespace vz::table
