#pragma once
// The small dialog of a book report: a captionless group, one labelled field a
// row (dates that refuse the empty date, three-digit numbers), and the bitmap
// buttons "&Ok" and "&Cancela" 5 pixels below the group. Positions in pixels.
#include "platform/text/date.h"
#include "platform/text/decimal.h"

#include <QString>

#include <variant>
#include <vector>

namespace vz::reports {

struct ReportField {
    QString label;
    std::variant<text::Date*, text::Decimal*> value; // a date, or a number "999"
};

struct ReportDialog {
    QString title;
    int height = 0;       // the dialog's bottom (its right is 230)
    int groupBottom = 0;  // the group's bottom (its right is 110)
    int fieldColumn = 0;
    std::vector<ReportField> fields; // rows 10, 20, 30, ...
};

// Runs the dialog modally; true when Ok closed it (every field's check passed).
bool askReport(const ReportDialog& dialog);

} // namespace vz::reports
