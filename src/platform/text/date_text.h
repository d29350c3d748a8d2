#pragma once
// Dates as the operator sees and types them: "dd/mm/yyyy", two-digit years
// read as 1980 to 2079, and the empty date shown as "  /  /    ".
#include "platform/text/date.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace vz::text {

// Years typed with one or two digits: 80..99 are 1980..1999, 0..79 are 2000..2079.
constexpr int kEpochYear = 1980;
int expandTwoDigitYear(int year);

// "dd/mm/yyyy", or "  /  /    " for the empty date.
QString formatDate(const Date& date);

// What a user typed in a date field: "dd/mm/yyyy", "d/m/yy" (one or two digit
// day, month and year, blanks around the parts ignored), "ddmmyy" or
// "ddmmyyyy" without slashes. A blank text (or "  /  /    ") gives the empty
// date; anything else that is not a real day gives std::nullopt.
std::optional<Date> parseDateText(QStringView text);

} // namespace vz::text
