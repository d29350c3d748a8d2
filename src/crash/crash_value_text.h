#pragma once
// How the crash report quotes a value (CGETINFO). Besides the values of
// fields and memory variables, a routine's parameter or local may hold a
// list, an object or a callback.
#include "platform/table/value.h"

#include <cstddef>
#include <string>
#include <variant>

namespace vz::crash {

struct ListValue {
    std::size_t size = 0; // its element count
};
struct ObjectValue {
    std::string className;
};
struct CallbackValue {};

using ReportValue = std::variant<table::Value, ListValue, ObjectValue, CallbackValue>;

// Text between double quotes, an object "Classe: " + its class name, a list
// "Tam: " + its element count in 4 characters; anything else its plain text:
// a number without blanks, a date dd/mm/yyyy, a logical ".T." or ".F.", a
// callback "{|| ... }", no value an empty text.
std::string CGETINFO(const ReportValue& value);

} // namespace vz::crash
