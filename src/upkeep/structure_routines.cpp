/*
 * Runs the structure checks of data/criadbf1.h inside a progress box and turns their outcome into
 * the operator's message. The session counter TCTDCRIA is passed to the check by reference and
 * stored back after the run, whatever the outcome. Done returns true; each other outcome shows its
 * message and ends the program.
 */
#include "upkeep/structure_routines.h"

#include "data/criadbf1.h"
#include "data/session_folders.h"
#include "platform/gui/msgbox.h"
#include "session/sessao.h"
#include "upkeep/program_end.h"
#include "upkeep/progress_box.h"

namespace vz::upkeep {

namespace {

using CheckWork = data::CheckResult (*)(data::Progress&, const data::Folders&, int&);

bool checkInMeter(CheckWork work)
{
    const data::Folders folders = data::sessionFolders();
    // The check takes the counter as an int it may raise; it is written back below even when the
    // check fails.
    int counter = static_cast<int>(session::Sessao::TCTDCRIA.integer());
    data::CheckResult result;
    runInMeter(QStringLiteral("Criando Arquivos."), QStringLiteral(" Arquivos 1/1"),
               [&](data::Progress& progress) { result = work(progress, folders, counter); });
    session::Sessao::TCTDCRIA.set(counter);
    const QString title = QStringLiteral("INFORMAÇÃO");
    switch (result.outcome) {
    case data::CheckOutcome::Done:
        return true;
    case data::CheckOutcome::TableInUse:
        gui::MSGINFO(QStringLiteral("Arquivo Aberto na Rede , Feche e Execute novamente"), title);
        break;
    case data::CheckOutcome::CopyInTheWay: {
        // result.table is read only for this outcome; the message names that table twice, as
        // %1.DBF and %1.ALT.
        const QString name = QString::fromStdString(result.table->name);
        gui::MSGINFO(QStringLiteral("Estrutura de %1.DBF não pode ser refeita, já existe o arquivo "
                                    "%1.ALT de uma reorganização anterior. Verifique e Execute novamente !!!")
                         .arg(name),
                     title);
        break;
    }
    }
    // Both failure outcomes arrive here after their message, so false is returned only when the
    // ending returns.
    endProgram();
    return false;
}

} // namespace

bool CRIADBFE() { return checkInMeter(&data::CRIA_ARQ2); }

bool CRIADBFF() { return checkInMeter(&data::CRIA_ARQ1); }

} // namespace vz::upkeep
