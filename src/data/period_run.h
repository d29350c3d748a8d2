#pragma once
// One period close or restore on the tables openPeriodTables opened (or, to
// settle a stopped one, openBookAndBackup): the book `cai`, the backup `bkp`
// and the journal of the moves between them.
#include "data/period_journal.h"
#include "data/progress.h"
#include "data/table_paths.h"
#include "platform/table/workarea.h"

#include <QString>

namespace vz::data {

inline const QString kAppendRefused =
    QStringLiteral("Não foi possível incluir registro no arquivo %1. A operação foi interrompida; "
                   "nenhum lançamento foi perdido.");
// What the operator reads once a stopped run has been settled: how far it
// came, in the words of the close's message and of a partial restore's.
inline const QString kCloseStopped =
    QStringLiteral("A geração do backup do período até %1 foi interrompida antes do fim.");
inline const QString kCloseLeft = QStringLiteral("Ficaram %1 lançamento(s) até %2 no livro; gere o período novamente.");
inline const QString kCloseNothingLeft = QStringLiteral("Nenhum lançamento até %1 ficou no livro.");
inline const QString kCloseMovedNothing = QStringLiteral("Nenhum lançamento foi movido.");
inline const QString kRestoreStopped =
    QStringLiteral("A restauração do backup do período até %1 foi interrompida antes do fim.");
inline const QString kRestoreAgain = QStringLiteral("Restaure o período novamente.");
inline const QString kRestoreNothingLeft = QStringLiteral("Todos os lançamentos do backup voltaram ao livro.");
// Added when the entry of the stopped move has identical copies.
inline const QString kMoveUnsettled =
    QStringLiteral("Uma operação interrompida pode ter deixado o lançamento %1 no livro e também no "
                   "backup do período: o saldo do livro pode estar errado em %2. Há %3 cópia(s) iguais a ele "
                   "no livro e %4 no backup. Confira o livro.");
inline const QString kMoveEntryInUse =
    QStringLiteral("O lançamento %1, de uma operação interrompida, está em uso em outra estação. "
                   "Tente novamente quando ele for liberado.");

class PeriodRun {
public:
    explicit PeriodRun(const Folders& folders);

    enum class Recovery { Done, EntryInUse, AppendRefused };
    // Finishes what a stopped close or restore left: the entry it was moving
    // (period_moves.h) and the carried balance for what it moved: a close's
    // own carried-balance entry, a restore's as period_balance.h sets it; no
    // other entry of the book is touched. Once done, the operator is told
    // through `progress` how far the run came and what is left (an entry
    // whose copies cannot be told apart is named there, and both stay); a
    // book that refuses an entry is told (AppendRefused). Unless Done, the
    // journal stays so that a later run tries again; an entry locked
    // elsewhere (EntryInUse) changes nothing and is not told.
    Recovery settle(Progress& progress);
    // settle() before a close or restore: true when the run may go on;
    // otherwise the operator has been told, the locked entry named.
    bool recover(Progress& progress);
    // Tells the operator that the book refused an append; the journal stays.
    static void appendRefused(const char* table, Progress& progress);

    table::WorkArea& cai;
    table::WorkArea& bkp;
    MoveJournal journal;
    const FileIdentity book;

private:
    QString lockedEntry_; // the entry settle() found locked elsewhere
};

// Settles what a stopped close or restore left before anything else touches
// the book: called by the company's opening (before its checks), by the
// book's rebuild (before the pack, which renumbers the records) and after a
// run stopped by an error. Nothing to do without a journal; a book or backup
// in use elsewhere, a book without the book's fields or a damaged one, or an
// entry locked elsewhere leaves the journal for a later settlement. What the
// operator must read goes to `progress`. True when no stopped run is left.
bool settleStoppedRun(const Folders& folders, Progress& progress);

} // namespace vz::data
