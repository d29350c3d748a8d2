#pragma once
// The pages of the two summaries (by history text and by account), apart from
// their dialog: the scan of the company's entries grouped by code, one line per
// code with its period sums, page-full marks, and the end block of the totals.
#include "platform/text/date.h"
#include "platform/text/decimal.h"

#include <QString>

#include <functional>

namespace vz::print {
class TDosPrn;
class TPrinter;
} // namespace vz::print

namespace vz::table {
class WorkArea;
}

namespace vz::reports {

enum class SummaryKind {
    History, // CAIXARES1: LIVCAIXA order 3, names from HISTORIC; a missing code stops it
    Account, // RESUCON1: LIVCAIXA order 4, names from CONTAS; a missing one is "CONTA NAO LOCALIZADA"
};

inline const QString kHistorySummaryTitle = QStringLiteral("Livro de Dudud - Resumo");
inline const QString kAccountSummaryTitle = QStringLiteral("Livro de Dudud - Resumo por Contas");

// The tables a summary reads: the cash book `cai` and the register of names
// (`his` or `con`), both open with their index files.
struct SummaryTables {
    table::WorkArea& entries;
    table::WorkArea& names;
};

// Told the three characters of a history code missing from HISTORIC, before
// the summary stops.
using MissingCode = std::function<void(const QString& code)>;

// Text path, below the report's header routine (CTITULO, VRASOEMP, TSIS): the
// pages and the end block. A missing history code ends the scan; the end block
// of the totals so far follows.
void writeSummary(print::TDosPrn& prn, SummaryKind kind, const SummaryTables& tables, const text::Date& first,
                  const text::Date& last, const MissingCode& missing);

// Object path with the fonts of `ntam`. False when a missing history code
// stopped the summary: nothing is to be shown then.
bool drawSummary(print::TPrinter& prn, int ntam, SummaryKind kind, const SummaryTables& tables,
                 const text::Date& first, const text::Date& last, const MissingCode& missing);

} // namespace vz::reports
