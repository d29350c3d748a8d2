#pragma once
// One period close or restore on the tables openPeriodTables opened: the book
// `cai`, the backup `bkp` and the journal of the moves between them.
#include "data/period_journal.h"
#include "data/table_paths.h"
#include "platform/table/workarea.h"

#include <QString>

namespace vz::data {

inline const QString kAppendRefused =
    QStringLiteral("Não foi possível incluir registro no arquivo %1. A operação foi interrompida; "
                   "nenhum lançamento foi perdido.");
inline const QString kMoveUnsettled =
    QStringLiteral("Uma operação interrompida pode ter deixado um lançamento no livro e também no "
                   "backup do período. Confira o livro.");

class PeriodRun {
public:
    explicit PeriodRun(const Folders& folders);

    // Finishes what a stopped close or restore left: the entry it was moving
    // (period_moves.h) and the carried balance (period_balance.h). False when
    // the book refused an entry (the operator is told; the journal stays so
    // the next run tries again).
    bool recover();
    // Tells the operator that the book refused an append; the journal stays.
    void appendRefused(const char* table) const;

    table::WorkArea& cai;
    table::WorkArea& bkp;
    MoveJournal journal;
    const FileIdentity book;
};

} // namespace vz::data
