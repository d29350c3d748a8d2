#include "shell/main_routine.h"

#include "backup/archive_leftovers.h"
#include "ftp/download_scratch.h"
#include "platform/gui/hotkey.h"
#include "platform/gui/msgbox.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/settings.h"
#include "platform/os/sound.h"
#include "platform/table/engine.h"
#include "platform/zip/staged_members.h"
#include "preview/preview_options.h"
#include "shell/abertura.h"
#include "shell/features.h"
#include "shell/firewall.h"
#include "shell/library_check.h"
#include "session/sessao.h"
#include "crash/table_error_report.h"
#include "session/texts.h"
#include "shell/update_check.h"

#include <QLocale>

#include <algorithm>
#include <filesystem>
#include <sys/resource.h>

namespace vz::shell {

namespace {

// The run asks for at least this many open files.
constexpr rlim_t kFileHandles = 250;

void reserveFileHandles()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= kFileHandles)
        return;
    limit.rlim_cur = std::min(kFileHandles, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
}

// The data folder missing or empty: where it was looked for, and what lays it out.
QString dataFolderNotLaidOut(const std::filesystem::path& folder, bool exists)
{
    const QString path = QString::fromStdString(folder.string());
    return (exists ? QStringLiteral("A pasta de dados ") + path + QStringLiteral(" está vazia.")
                   : QStringLiteral("A pasta de dados ") + path + QStringLiteral(" não foi encontrada.")) +
           QStringLiteral("\r\nEla é preparada pelo comando scripts/run.sh, ou pelo programa vazezar_layout da "
                          "compilação, que criam nela a pasta DLL com as bibliotecas do sistema, as figuras das "
                          "telas e o som de abertura; as tabelas são criadas ao iniciar.");
}

} // namespace

bool enterWorkingFolder()
{
    const std::filesystem::path folder = os::dataFolder();
    std::error_code error;
    const bool exists = std::filesystem::is_directory(folder, error);
    // A folder that cannot be read through is told below, when it cannot be entered.
    if (!exists || std::filesystem::is_empty(folder, error)) {
        gui::MSGSTOP(dataFolderNotLaidOut(folder, exists), session::kProblems);
        return false;
    }
    if (os::enterDataFolder())
        return true;
    gui::MSGSTOP(QStringLiteral("Não foi possível usar a pasta de dados ") +
                     QString::fromStdString(os::dataFolder().string()) + QStringLiteral(" !!!"),
                 session::kProblems);
    return false;
}

void startCalculator() { os::startProgram(os::setting(os::Setting::CalculatorCommand)); }

void MAIN()
{
    // The library folder and every relative path of the run start at the data folder.
    if (!enterWorkingFolder())
        return;
    backup::removeArchiveLeftovers(std::filesystem::current_path());
    ftp::removeDownloadLeftovers(std::filesystem::current_path());
    zip::removeStagedLeftovers(std::filesystem::current_path());
    session::Sessao::reset();
    preview::SETMTXTPREVIEW(true, 5, 2, false, true);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    if (runUpdateCheck() == StartupAction::EndProgram)
        return;
    if (checkRequiredLibrary() == StartupAction::EndProgram)
        return;

    reserveFileHandles();
    gui::setF9Action(startCalculator);
    table::setDeletedHidden(true);
    FIREWALL_WIN();
    os::sound::play(os::resolve(QLatin1Char('\\') + session::Sessao::TMAE.get() + QStringLiteral("\\abertura.wav")));

    // A table another station holds at the opening ends the run with a
    // message; any other error goes on to the crash report.
    try {
        ABERTURA1();
    } catch (const table::TableError& error) {
        if (error.kind() != table::TableError::Kind::Busy)
            throw;
        crash::reportTableError(error, crash::AfterError::ProgramEnds);
        crash::closeTablesAfterError();
    }
}

} // namespace vz::shell
