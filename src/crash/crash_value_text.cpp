#include "crash/crash_value_text.h"

#include "platform/text/date_text.h"
#include "crash/crash_text.h"

namespace vz::shell {

namespace {

std::string plainText(const table::Value& value)
{
    switch (value.type()) {
    case table::ValueType::Nil:
        return {};
    case table::ValueType::Character:
        return value.bytes();
    case table::ValueType::Numeric:
        return value.decimal().toString();
    case table::ValueType::Date:
        return text::formatDate(value.date()).toStdString();
    case table::ValueType::Logical:
        return value.logical() ? ".T." : ".F.";
    }
    return {};
}

struct Quoted {
    std::string operator()(const table::Value& value) const
    {
        if (value.type() == table::ValueType::Character)
            return '"' + value.bytes() + '"';
        return plainText(value);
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

} // namespace vz::shell
