#include "dllinsce/registration.h"

#include "dllinsce/dllinsce.h"
#include "dllinsce/state_rules.h"
#include "platform/text/ascii_case.h"

#include <string>

namespace vz::dllinsce {
namespace {

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isSeparator(char c)
{
    return c == '.' || c == '-' || c == '/' || c == ' ';
}

} // namespace

int checkRegistration(std::string_view registration, std::string_view state)
{
    const std::string stateCode = text::upperAscii(trimmed(state));
    const std::string typed = text::upperAscii(trimmed(registration));
    if (!isKnownState(stateCode))
        return IE_UNKNOWN_STATE;
    // An exempt taxpayer writes "ISENTO" in place of the number.
    if (typed == "ISENTO")
        return IE_VALID;

    std::string digits;
    bool malformed = false;
    for (char c : typed) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c == 'P' && digits.empty() && takesProducerMark(stateCode))
            digits += c;
        else if (!isSeparator(c))
            malformed = true;
    }
    if (malformed || digits.empty() || digits == "P")
        return IE_MALFORMED;
    return fitsState(stateCode, digits) ? IE_VALID : IE_REJECTED;
}

} // namespace vz::dllinsce
