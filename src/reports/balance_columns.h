#pragma once
// The columns the books with a running balance (check copy, ledger) share:
// the amounts of an entry's last row and, on the printer object, their
// heads, the sums of a carried line and the total lines.
#include "reports/book_columns.h"

namespace vz::reports {

inline const QString kBalanceBookHeads = QStringLiteral("    DATA    SEQUENC.                    H I S T O R I C O                                ENTRADA           SAIDA           SALDO");

// The last row of an entry on the report text file: an entry's amount at
// column 83 or an exit's at 100 in `amount`, between bars at 97 and 114
// (another type writes nothing there), then SALDO at `balanceColumn` in
// `balance` and a bar at 131.
std::vector<EntryCell> balanceBookLastRow(const text::Picture& amount, int balanceColumn, const text::Picture& balance);

// ENTRA, SAIDA and SALDO in "@E 999,999,999.99" at columns 87, 103 and 119 of `row`.
Block balanceBookSums(int row);
// A total line: its label at column 72, the two sums given, fillers under the balance.
Block balanceBookTotal(int row, const QString& title, const BlockCell& entries, const BlockCell& exits);

} // namespace vz::reports
