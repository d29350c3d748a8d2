#pragma once
// The ledger by history text's work (CAIXARAZ1 without its dialog): the
// entries of one history code in a period, in date order, with a balance that
// starts at zero, carried from page to page, and the end block of totals.
#include "reports/book_frame.h"

namespace vz::reports {

inline const QString kLedgerTitle = QStringLiteral("Livro Dudud - Razao pelo Historico");

// The run after the dialog and the period check: CTITULO, the sums at 0, TPAG 0.
BookState startLedger(const text::Date& DATA1, const text::Date& DATA2);

// Selects cai in order 1 with the filter of the history code `code` (its three
// characters as typed, blanks for the blank code); the code's name is sought
// in his (blank when missing).
void selectLedgerEntries(const QString& code);

// The text path's report text file; std::nullopt when it cannot be created.
std::optional<QString> writeLedger(BookState& state, const QString& code);
// The object path's pages on `prn`; false when the printer cannot be used.
bool drawLedger(print::TPrinter& prn, BookState& state, const QString& code);

} // namespace vz::reports
