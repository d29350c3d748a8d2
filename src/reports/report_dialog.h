#pragma once
// The small dialog of a book report: a captionless group, one labelled field a
// row (dates, numbers of a few digits, the history code with its lookup), and the
// bitmap buttons "&Ok" and "&Cancela" 5 pixels below the group. Positions in pixels.
#include "platform/text/date.h"
#include "platform/text/decimal.h"

#include <QString>

#include <variant>
#include <vector>

namespace vz::reports {

// A date field; `emptyAllowed` lets the empty date pass its check.
struct ReportDate {
    text::Date* date = nullptr;
    bool emptyAllowed = false;
};

// The history code field (OCODIHIS, "999") checked by the history lookup, with
// the magnifier beside it and the code's name (ONOMEHIS) after that.
struct ReportHistoryCode {
    QString* code = nullptr;
    QString* name = nullptr;
};

// A whole number of `digits` digits (picture "999" for three).
struct ReportNumber {
    text::Decimal* number = nullptr;
    int digits = 3;
};

struct ReportField {
    QString label;
    std::variant<ReportDate, ReportNumber, ReportHistoryCode> value;
    int column = 0;       // the field's column; 0 for the dialog's
    int labelHeight = 10;
};

struct ReportDialog {
    QString title;
    int height = 0;       // the dialog's bottom
    int groupBottom = 0;  // the group's bottom
    int fieldColumn = 0;
    std::vector<ReportField> fields; // rows 10, 20, 30, ...
    int width = 230;      // the dialog's right
    int groupRight = 110;
    int okColumn = 5;
    int cancelColumn = 60;
    // Neither button is a cancel button: "&Cancela" too runs the check of the
    // field that has the focus first.
    bool cancelChecksField = false;
    // A date field that refuses an empty date beeps.
    bool emptyDateBeeps = false;
};

// Runs the dialog modally; true when Ok closed it. Ok runs the check of the
// field that has the focus: a field never entered keeps its start value.
bool askReport(const ReportDialog& dialog);

} // namespace vz::reports
