#pragma once
// The official cash book's work (CAIXAROF1 without its dialog): the opening
// balance, the pages numbered on from the last page issued on either print
// path, and the write-back of the company's page counter.
#include "reports/book_frame.h"

namespace vz::reports {

inline const QString kOfficialBookTitle = QStringLiteral("Livro Dudud - Oficial");

// The run after the dialog and the period check: CTITULO, the sums at 0, the
// opening balance as TSANT and SALDO, TPAG the last page issued.
BookState startOfficialBook(const text::Date& DATA1, const text::Date& DATA2, int lastPage);

// The text path: the report text file in order 2, then PAGINAS := the last
// page written under the company record's lock (left unchanged, silently,
// when the lock is refused). The file's name, or std::nullopt when it cannot
// be created (nothing is written back then).
std::optional<QString> writeOfficialBook(BookState& state);

// The object path's pages on `prn`; false when the printer cannot be used.
// The caller then calls PRINTEND and storePageCounter(state.TPAG).
bool drawOfficialBook(print::TPrinter& prn, BookState& state);

// The layout on the frame (for the reports that share its columns).
const BookLayout& officialBookLayout();

} // namespace vz::reports
