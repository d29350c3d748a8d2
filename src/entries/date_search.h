#pragma once
// The search by date of the movement screen: the first entry of a day in
// date-and-type order, so the day's entries come before its exits.
#include "platform/text/date.h"

#include <cstdint>

namespace vz::entries {

// Selects the book, goes to its first entry in the current order and returns
// that record's number: where a cancelled or missed search leaves the browse.
std::uint32_t startDateSearch();

// The confirmed search: order 2, the day sought as the beginning of the key.
// Found: the day's first entry is current and two tones sound. Missed: "Data
// não foi encontrada !!!" and record `first` is current again.
bool searchDate(const text::Date& day, std::uint32_t first);

} // namespace vz::entries
