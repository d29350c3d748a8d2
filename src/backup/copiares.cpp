/*
 * Runs the two restore entries. Each closes every table, asks for an archive through the shared
 * path dialog with the archive picker, hands the path to its work, then closes all tables again.
 * restoreAll trims the path and surrounds DESCOMPRIME with the stations warning and the closing
 * messages. restoreCurrent only checks that the untrimmed path exists, then extracts.
 */
#include "backup/copiares.h"

#include "backup/copia_dialog.h"
#include "backup/copia_texts.h"
#include "backup/descomprime.h"
#include "platform/gui/msgbox.h"
#include "platform/os/paths.h"
#include "platform/table/engine.h"
#include "session/texts.h"

#include <filesystem>
#include <functional>
#include <system_error>

namespace vz::backup {

namespace {

bool archiveExists(const QString& archive)
{
    std::error_code error;
    // The error_code overload turns a missing or unreachable path into false instead of an
    // exception.
    return std::filesystem::is_regular_file(os::resolve(archive), error);
}

void runRestoreEntry(const QString& title, const std::function<void(const QString&)>& work)
{
    table::closeAll();
    const std::optional<QString> vdrive =
        askCopyPath({title, QStringLiteral("Selecione o Arquivo"), QStringLiteral("Arquivo"), pickArchive});
    if (vdrive)
        work(*vdrive);
    table::closeAll();
}

} // namespace

void restoreAll(const QString& vdrive)
{
    const QString archive = vdrive.trimmed();
    if (!archiveExists(archive)) {
        gui::MSGINFO(QStringLiteral("Não existe arquivo a ser restaurado em ") + archive + u'.', session::kInformation);
        return;
    }
    gui::MSGALERT(kStationsWarning, session::kInformation);
    const bool done = DESCOMPRIME(archive);
    gui::MSGINFO(QStringLiteral("Processo Finalizado ."), session::kInformation);
    // The success line needs both a successful extraction and the archive still being there
    // afterwards.
    if (done && archiveExists(archive))
        gui::MSGINFO(QStringLiteral("Restauração Realizada com sucesso de,") + archive + u'.', session::kInformation);
}

void restoreCurrent(const QString& vdrive)
{
    if (!archiveExists(vdrive)) {
        gui::MSGINFO(QStringLiteral("Não existe Arquivo a ser restaurado em ") + vdrive + u'.', session::kInformation);
        return;
    }
    DESCOMPRIME(vdrive);
}

void COPIARES1() { runRestoreEntry(QStringLiteral("Restaurar Todas as Empresas"), restoreAll); }

void COPIARES2() { runRestoreEntry(QStringLiteral("Restaurar Empresa Atual"), restoreCurrent); }

} // namespace vz::backup
