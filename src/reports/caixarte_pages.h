#pragma once
// The pages of the opening and closing terms of the official book, apart from
// their dialog: one pair of pages for each register record of the company.
#include "platform/text/date.h"

#include <QString>

namespace vz::print {
class TDosPrn;
class TPrinter;
} // namespace vz::print

namespace vz::table {
class WorkArea;
}

namespace vz::reports {

// The dialog's values.
struct TermValues {
    int order = 0;    // TORD: the book's order number
    int lastPage = 0; // TPAG: the book's last page, the closing term's number
    text::Date opening; // DATA1
    text::Date closing; // DATA2
};

// The term pages of company `number` on the company register `emp`, from its
// record found in order 1 through every further record of that number; no
// page when the company is missing.
void writeTerms(print::TDosPrn& prn, table::WorkArea& emp, const QString& number, const TermValues& values);
void drawTerms(print::TPrinter& prn, table::WorkArea& emp, const QString& number, const TermValues& values);

} // namespace vz::reports
