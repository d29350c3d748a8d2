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

} // namespace

bool enterWorkingFolder()
{
    std::error_code error;
    std::filesystem::create_directories(os::dataFolder(), error);
    if (os::enterDataFolder())
        return true;
    gui::MSGSTOP(QStringLiteral("Não foi possível usar a pasta de dados ") +
                     QString::fromStdString(os::dataFolder().string()) + QStringLiteral(" !!!"),
                 kProblems);
    return false;
}

void startCalculator() { os::startProgram(os::setting(os::Setting::CalculatorCommand)); }

void MAIN()
{
    // The library folder and every relative path of the run start at the data folder.
    if (!enterWorkingFolder())
        return;
    backup::removeArchiveLeftovers(std::filesystem::current_path());
    backup::removeDownloadLeftovers(std::filesystem::current_path());
    zip::removeStagedLeftovers(std::filesystem::current_path());
    Sessao::reset();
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
    os::sound::play(os::resolve(QLatin1Char('\\') + Sessao::TMAE.get() + QStringLiteral("\\abertura.wav")));

    // A table another station holds at the opening ends the run with a
    // message; any other error goes on to the crash report.
    try {
        ABERTURA1();
    } catch (const table::TableError& error) {
        if (error.kind() != table::TableError::Kind::Busy)
            throw;
        reportTableError(error, AfterError::ProgramEnds);
        closeTablesAfterError();
    }
}

} // namespace vz::shell
