/*
 * Runs the period close (GERAPER1) and restore (RESTPER1) for the operator. Each opens the period
 * tables, asks for the dates, and runs the moves inside a progress box that has no cancel button.
 * It then reports and rebuilds the company's book with INDEXAR2. Every early exit after the tables
 * are open closes all of them. When a table error stops the moves, runMoves settles the stopped
 * run in a second progress box and then rethrows. If the settlement also fails, the operator is
 * told and endProgram runs.
 */
#include "upkeep/period_screens.h"

#include "data/period_close.h"
#include "data/period_restore.h"
#include "data/period_run.h"
#include "data/period_tables.h"
#include "data/session_folders.h"
#include "platform/gui/msgbox.h"
#include "platform/table/engine.h"
#include "platform/table/table_error.h"
#include "upkeep/index_routines.h"
#include "upkeep/period_dialog.h"
#include "upkeep/program_end.h"
#include "upkeep/progress_box.h"

#include <functional>

namespace vz::upkeep {

namespace {

// The book, history texts and backup, opened for a close or restore; a table
// held elsewhere is told.
bool openTables(const data::Folders& folders)
{
    if (data::openPeriodTables(folders))
        return true;
    gui::MSGINFO(data::kInUseExclusive, data::kInformationTitle);
    return false;
}

const QString kSettlingText = QStringLiteral("Acertando o livro...");
const QString kUnsettledEnds =
    QStringLiteral("A operação do período foi interrompida por um erro e o livro ainda não pôde ser acertado.\n"
                   "O sistema será finalizado; o livro será acertado quando a empresa for aberta novamente.");

// Settles the run an error stopped, in its own progress box; the program
// ends when the book cannot be set right now.
void settleAfterError(const data::Folders& folders, const QString& title)
{
    // This stays false when the settlement throws, so a second disk failure also leads to the
    // message and endProgram.
    bool settled = false;
    try {
        runInMeter(kSettlingText, title,
                   [&](data::Progress& progress) { settled = data::settleStoppedRun(folders, progress); },
                   CancelButton::None);
    } catch (const table::TableError&) {
        // The disk still fails: the tables the settlement had open go (a
        // close that fails again drops its table), and the next start settles.
        try {
            table::closeAll();
        } catch (const table::TableError&) {
        }
    }
    if (settled)
        return;
    gui::MSGSTOP(kUnsettledEnds, QStringLiteral("Atenção"));
    endProgram();
}

void runMoves(const data::Folders& folders, const QString& title,
              const std::function<void(data::Progress&)>& moves)
{
    try {
        // The box has no cancel button because the moves must run to their end once started.
        runInMeter(data::kMovingEntries, title, moves, CancelButton::None);
    } catch (const table::TableError&) {
        settleAfterError(folders, title);
        // After settling, the original table error goes on, so closeInMeter or restoreInMeter
        // gives no value and its caller sees the exception.
        throw;
    }
}

} // namespace

std::optional<text::Decimal> closeInMeter(const data::Folders& folders, const text::Date& until)
{
    // This stays empty when closePeriod returns nothing; GERAPER1 then closes the tables without a
    // message or a rebuild.
    std::optional<text::Decimal> saldo;
    runMoves(folders, data::kCloseTitle,
             [&](data::Progress& progress) { saldo = data::closePeriod(folders, until, progress); });
    return saldo;
}

std::optional<std::uint32_t> restoreInMeter(const data::Folders& folders, const text::Date& until)
{
    std::optional<std::uint32_t> left;
    runMoves(folders, data::kRestoreTitle,
             [&](data::Progress& progress) { left = data::restorePeriod(folders, until, progress); });
    return left;
}

void GERAPER1()
{
    const data::Folders folders = data::sessionFolders();
    if (!openTables(folders))
        return;
    // The start date is prefilled with the book's first date, and data2 starts empty for the
    // operator to fill.
    text::Date data1 = data::firstBookDate();
    text::Date data2;
    if (!askPeriod(PeriodDialog::Close, data1, data2)) {
        table::closeAll();
        return;
    }
    const std::optional<text::Decimal> saldo = closeInMeter(folders, data2);
    if (!saldo) {
        table::closeAll();
        return;
    }
    // The closing message is built from the end date and the returned balance; INDEXAR2 then
    // closes every table and rebuilds the company's book.
    gui::MSGALERT(data::closingMessage(data2, *saldo), data::kInformationTitle);
    INDEXAR2();
}

void RESTPER1()
{
    const data::Folders folders = data::sessionFolders();
    if (!openTables(folders))
        return;
    // A restore prefills both dates from the backup's first and last dates.
    const data::BackupDates dates = data::backupDates();
    text::Date data1 = dates.first;
    text::Date data2 = dates.last;
    if (!askPeriod(PeriodDialog::Restore, data1, data2)) {
        table::closeAll();
        return;
    }
    const std::optional<std::uint32_t> left = restoreInMeter(folders, data2);
    if (!left) {
        table::closeAll();
        return;
    }
    // A restore that leaves nothing behind (left == 0) shows no message; a positive count is
    // reported before the rebuild.
    if (*left > 0)
        gui::MSGINFO(data::entriesLeftMessage(*left), data::kInformationTitle);
    INDEXAR2();
}

} // namespace vz::upkeep
