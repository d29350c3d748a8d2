/*
 * Implements the functions an expression may call and the number reader used by numeric literals
 * and val(). findFunction() serves the parser, mapping a name to its Function and its allowed
 * argument counts. call() then switches on that Function with arguments already evaluated, checks
 * each argument's type, and reports a fault at that argument's start. Numbers are Decimals of
 * integer units and a scale, and every step that grows the units checks for overflow before it
 * happens.
 */
#include "platform/table/expression_functions.h"

#include "platform/table/expression_error.h"
#include "platform/table/expression_lexer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace vz::table::expr {
namespace {

// The largest units a Decimal holds here; readNumber and fixedText refuse anything beyond it.
constexpr std::int64_t kMaxUnits = std::numeric_limits<std::int64_t>::max();
// Upper bound accepted for str()'s length argument.
constexpr std::size_t kMaxStrLength = 255;


// units * 10 + digit, or false when it leaves the range of a Decimal.
bool appendDigit(std::int64_t& units, int digit)
{
    // Checked before multiplying so units cannot overflow. At units 922337203685477580, digit 7
    // still fits but digit 8 is refused.
    if (units > (kMaxUnits - digit) / 10)
        return false;
    units = units * 10 + digit;
    return true;
}

// A function's arguments, for the crash report.
os::ErrorArguments allOf(std::span<const Value> arguments)
{
    os::ErrorArguments all;
    for (const Value& argument : arguments)
        all.push_back(errorArgument(argument));
    return all;
}

const std::string& requireString(const Node& node, std::span<const Value> arguments, std::size_t i)
{
    if (arguments[i].type() != ValueType::Character)
        throw ExpressionError(node.operands[i]->start, "text expected", allOf(arguments));
    return arguments[i].bytes();
}

Decimal requireNumber(const Node& node, std::span<const Value> arguments, std::size_t i)
{
    if (arguments[i].type() != ValueType::Numeric)
        throw ExpressionError(node.operands[i]->start, "number expected", allOf(arguments));
    return arguments[i].decimal();
}

// The number with exactly `decimals` places, rounded half away from zero;
// std::nullopt when it does not fit the range of a Decimal.
std::optional<std::string> fixedText(const Decimal& number, int decimals)
{
    // Works in __int128 so scaled units larger than int64 can reach the range check below.
    __int128 units = number.units();
    int scale = number.scale();
    for (; scale < decimals; ++scale)
        units *= 10;
    if (scale > decimals) {
        __int128 divisor = 1;
        for (; scale > decimals; --scale)
            divisor *= 10;
        const __int128 half = divisor / 2;
        // Rounds the magnitude half away from zero. Units 125 at scale 2, cut to 1 decimal, use
        // divisor 10 and half 5: (125+5)/10 = 13, that is 1.3. Units -125 give -13.
        units = units < 0 ? -((-units + half) / divisor) : (units + half) / divisor;
    }
    if (units > kMaxUnits || units < -kMaxUnits)
        return std::nullopt;
    const bool negative = units < 0;
    std::string digits = std::to_string(static_cast<std::int64_t>(negative ? -units : units));
    // Pads so at least one digit stands before the point. Units 5 with 2 decimals become "005",
    // then "0.05".
    if (digits.size() <= static_cast<std::size_t>(decimals))
        digits.insert(0, decimals + 1 - digits.size(), '0');
    if (decimals > 0)
        digits.insert(digits.size() - decimals, 1, '.');
    return negative ? "-" + digits : digits;
}

// str(n [,len [,dec]]): right-aligned in len; without len, 10 places for the
// integer part plus the number's decimals; with len but no dec, no decimals.
Value str(const Node& node, std::span<const Value> arguments)
{
    const Decimal number = requireNumber(node, arguments, 0);
    // Without len, the width is 10 plus the point and the number's decimals. 1.50 has scale 2, so
    // the width is 13: nine blanks, then "1.50". With len but no dec, decimals is 0, so str(1.5,3)
    // is "  2".
    int decimals = arguments.size() > 1 ? 0 : number.scale();
    std::size_t length = 10 + (decimals > 0 ? decimals + 1 : 0);
    if (arguments.size() > 1) {
        const std::int64_t wanted = requireNumber(node, arguments, 1).rounded(0).units();
        if (wanted < 1 || wanted > static_cast<std::int64_t>(kMaxStrLength))
            throw ExpressionError(node.operands[1]->start, "length out of range (1 to 255)");
        length = static_cast<std::size_t>(wanted);
    }
    if (arguments.size() > 2) {
        const std::int64_t wanted = requireNumber(node, arguments, 2).rounded(0).units();
        // An out-of-range dec is clamped to 0..Decimal::kMaxScale rather than refused.
        decimals = static_cast<int>(std::clamp<std::int64_t>(wanted, 0, Decimal::kMaxScale));
    }
    const auto text = fixedText(number, decimals);
    // A result too wide for length, or beyond Decimal range, fills the whole width with asterisks:
    // str(12345,3) gives "***".
    if (!text || text->size() > length)
        return std::string(length, '*');
    return std::string(length - text->size(), ' ') + *text;
}

// Only blanks are removed, not tabs. An all-blank text gives "" in every mode.
Value trimmed(std::string_view text, bool leading, bool trailing)
{
    if (leading) {
        const std::size_t first = text.find_first_not_of(' ');
        text.remove_prefix(first == std::string_view::npos ? text.size() : first);
    }
    if (trailing) {
        const std::size_t last = text.find_last_not_of(' ');
        text = text.substr(0, last == std::string_view::npos ? 0 : last + 1);
    }
    return std::string(text);
}

} // namespace

std::optional<FunctionInfo> findFunction(std::string_view name)
{
    // TRIM and RTRIM map to the same function. Only STR takes more than one argument, up to three.
    static constexpr std::array<std::pair<std::string_view, FunctionInfo>, 8> functions{{
        {"DTOS", {Function::Dtos, 1, 1}},
        {"UPPER", {Function::Upper, 1, 1}},
        {"TRIM", {Function::Rtrim, 1, 1}},
        {"RTRIM", {Function::Rtrim, 1, 1}},
        {"LTRIM", {Function::Ltrim, 1, 1}},
        {"ALLTRIM", {Function::Alltrim, 1, 1}},
        {"STR", {Function::Str, 1, 3}},
        {"VAL", {Function::Val, 1, 1}},
    }};
    for (const auto& [spelling, info] : functions) {
        if (text::equalsIgnoringCase(name, spelling))
            return info;
    }
    return std::nullopt;
}

// Reading stops at the first character that does not fit the pattern. So "", "abc" and a lone "-"
// read as 0, and "12x" reads as 12.
std::optional<Decimal> readNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::int64_t units = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        if (!appendDigit(units, text[i] - '0'))
            return std::nullopt;
    }
    int scale = 0;
    bool roundUp = false;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            // Past kMaxScale decimals, only the first extra digit is looked at. It rounds the last
            // kept digit up when it is 5 or more, and the remaining digits are skipped.
            if (scale == Decimal::kMaxScale) {
                roundUp = text[i] >= '5';
                break;
            }
            if (!appendDigit(units, text[i] - '0'))
                return std::nullopt;
            ++scale;
        }
    }
    // Rounding acts on the magnitude before the sign is applied, so a negative number rounds away
    // from zero too.
    if (roundUp) {
        // Adding one to the largest units would overflow, so this reads as too large.
        if (units == kMaxUnits)
            return std::nullopt;
        ++units;
    }
    return Decimal(negative ? -units : units, scale);
}

// Every function requires at least one argument at parse time, so arguments[0] is present in each
// case below.
Value call(const Node& node, std::span<const Value> arguments)
{
    switch (node.function) {
    case Function::Dtos:
        if (arguments[0].type() != ValueType::Date)
            throw ExpressionError(node.operands[0]->start, "date expected");
        return arguments[0].date().dtos();
    case Function::Upper: {
        std::string text = requireString(node, arguments, 0);
        std::transform(text.begin(), text.end(), text.begin(), text::asciiUpper);
        return text;
    }
    case Function::Rtrim: return trimmed(requireString(node, arguments, 0), false, true);
    case Function::Ltrim: return trimmed(requireString(node, arguments, 0), true, false);
    case Function::Alltrim: return trimmed(requireString(node, arguments, 0), true, true);
    case Function::Str: return str(node, arguments);
    case Function::Val: {
        // readNumber fails only on overflow; text that is no number gives 0 rather than a fault.
        const auto number = readNumber(requireString(node, arguments, 0));
        if (!number)
            throw ExpressionError(node.operands[0]->start, "number too large");
        return *number;
    }
    }
    // Reached only for a Function value outside the listed cases.
    throw ExpressionError(node.position, "unknown function");
}

} // namespace vz::table::expr
