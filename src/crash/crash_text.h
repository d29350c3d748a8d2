#pragma once
// Number and line formatting of the crash log. The char-buffer forms allocate
// nothing and call nothing but arithmetic, so the fatal-signal handler uses
// them too; the std::string forms wrap them for the rest of the report.
#include <cstddef>
#include <string>

namespace vz::crash {

inline constexpr const char* kCrashLineEnd = "\r\n";

// Writes `value` right-aligned in `width` characters (blank-padded), or
// `width` asterisks when it does not fit; width 0: its shortest form. Returns
// the characters written (at most 24 for width 0). No terminating zero.
std::size_t formatNumber(char* out, long long value, int width = 0);

std::string number(long long value, int width = 0);

// "9,999,999": nine characters with comma thousands separators.
std::string sizePicture(long long value);

} // namespace vz::crash
