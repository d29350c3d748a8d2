#pragma once
// The check copy's work (CAIXARCO1 without its dialog): the entries of a
// period with the running balance after each, the opening balance on the
// first page, pages numbered from 1. It writes nothing to the tables.
#include "reports/book_frame.h"

namespace vz::reports {

inline const QString kCheckCopyTitle = QStringLiteral("Livro Dudud - Conferencia");

// The run after the dialog and the period check: CTITULO, the sums at 0, the
// opening balance as TSANT and SALDO, TPAG 0.
BookState startCheckCopy(const text::Date& DATA1, const text::Date& DATA2);

// The text path's report text file in order 2; std::nullopt when it cannot be created.
std::optional<QString> writeCheckCopy(BookState& state);

// The object path's pages on `prn`; false when the printer cannot be used.
bool drawCheckCopy(print::TPrinter& prn, BookState& state);

// NTAM of the check copy's object path: 18, and 35 above 300 dots per inch.
int checkCopyFontWidth(int nLogPixelX);

} // namespace vz::reports
