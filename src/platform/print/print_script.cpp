#include "platform/print/print_script.h"

namespace vz::print {
namespace {

PrintScript*& activeScript()
{
    static PrintScript* script = nullptr;
    return script;
}

} // namespace

PrintScript::PrintScript(std::optional<PrinterDevice> defaultPrinter)
    : default_(std::move(defaultPrinter)), previous_(activeScript())
{
    static unsigned long long lastSerial = 0;
    serial_ = ++lastSerial;
    activeScript() = this;
}

PrintScript::~PrintScript() { activeScript() = previous_; }

PrintScript& PrintScript::choose(const PrinterDevice& printer)
{
    answers_.push_back({true, printer});
    return *this;
}

PrintScript& PrintScript::cancel()
{
    answers_.push_back({false, {}});
    return *this;
}

PrintScript* PrintScript::active() { return activeScript(); }

std::optional<PrinterDevice> PrintScript::answer(const std::optional<PrinterDevice>& current)
{
    shown_.push_back(current);
    if (answers_.empty())
        return std::nullopt;
    const Answer answer = answers_.front();
    answers_.pop_front();
    if (!answer.ok)
        return std::nullopt;
    return answer.printer;
}

} // namespace vz::print
