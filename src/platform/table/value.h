#pragma once
// A value as fields, memory variables and expressions carry it. Character
// values are raw table bytes (Windows-1252); conversion to Unicode happens at
// the screen's edge, never here.
#include "platform/os/raised_stack.h"
#include "platform/text/date.h"
#include "platform/text/decimal.h"

#include <string>
#include <variant>

namespace vz::table {

using text::Date;
using text::Decimal;

enum class ValueType { Nil, Character, Numeric, Date, Logical };

class Value {
public:
    Value() = default; // Nil
    Value(std::string bytes) : v_(std::move(bytes)) {}
    Value(const char* bytes) : v_(std::string(bytes)) {}
    Value(Decimal number) : v_(number) {}
    Value(Date date) : v_(date) {}
    Value(bool logical) : v_(logical) {}
    static Value number(std::int64_t n) { return Value(Decimal(n)); }

    ValueType type() const { return static_cast<ValueType>(v_.index()); }
    bool isNil() const { return type() == ValueType::Nil; }

    // Accessors of the held type; a wrong type gives the type's empty value.
    const std::string& bytes() const;
    Decimal decimal() const;
    Date date() const;
    bool logical() const;

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, std::string, Decimal, Date, bool> v_;
};

// A value as a report lists it: a text unchanged, a number without blanks, a
// date dd/mm/yyyy, a logical ".T." or ".F.", no value an empty text.
std::string plainText(const Value& value);
// "C" text, "N" number, "D" date, "L" logical, "U" no value.
char typeLetter(const Value& value);
// The value as an argument of an operation that failed.
os::ErrorArgument errorArgument(const Value& value);

} // namespace vz::table
