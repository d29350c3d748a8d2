#pragma once
// The printer object's columns of the books with a running balance (check
// copy, ledger): their heads, the sums of a carried line and the total lines.
#include "reports/book_columns.h"

namespace vz::reports {

inline const QString kBalanceBookHeads = QStringLiteral("    DATA    SEQUENC.                    H I S T O R I C O                                ENTRADA           SAIDA           SALDO");

// ENTRA, SAIDA and SALDO in "@E 999,999,999.99" at columns 87, 103 and 119 of `row`.
Block balanceBookSums(int row);
// A total line: its label at column 72, the two sums given, fillers under the balance.
Block balanceBookTotal(int row, const QString& title, const BlockCell& entries, const BlockCell& exits);

} // namespace vz::reports
