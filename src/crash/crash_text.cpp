/*
 * Formats integers into caller buffers without allocating; formatNumber does the work, and number
 * and sizePicture wrap it in std::string for the report's counts and the program size.
 */
#include "crash/crash_text.h"

namespace vz::crash {

std::size_t formatNumber(char* out, long long value, int width)
{
    char digits[24];
    std::size_t count = 0;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the lowest long long exact, where signed negation
    // would overflow.
    unsigned long long rest = negative ? 0ULL - static_cast<unsigned long long>(value)
                                       : static_cast<unsigned long long>(value);
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative)
        digits[count++] = '-';
    if (width <= 0) {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = digits[count - 1 - i];
        return count;
    }
    const auto wide = static_cast<std::size_t>(width);
    // Example: 123 in width 2 gives "**"; -42 in width 5 gives "  -42".
    if (count > wide) {
        for (std::size_t i = 0; i < wide; ++i)
            out[i] = '*';
        return wide;
    }
    std::size_t at = 0;
    for (; at < wide - count; ++at)
        out[at] = ' ';
    for (std::size_t i = 0; i < count; ++i)
        out[at++] = digits[count - 1 - i];
    return wide;
}

std::string number(long long value, int width)
{
    char buffer[64];
    // Widths the 64-byte buffer cannot hold fall back to the shortest form.
    const int limited = width > 0 && width < 64 ? width : 0;
    return std::string(buffer, formatNumber(buffer, value, limited));
}

std::string sizePicture(long long value)
{
    constexpr std::size_t kWidth = 9;
    if (value < 0 || value > 9'999'999)
        return std::string(kWidth, '*');
    std::string digits = number(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits left: 1234567 gives
        // "1,234,567", 1234 gives "    1,234".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return std::string(kWidth - grouped.size(), ' ') + grouped;
}

} // namespace vz::crash
