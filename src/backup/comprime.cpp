/*
 * Stores files in a ZIP archive under a progress meter, then tells the operator the outcome in a
 * message box. COMPRIME first clears the leftovers in the archive's folder, counting the archive's
 * own file name as ours. It then adds the files through zip::addFiles, relative to the working
 * folder. On failure, whyNotStored turns the failure's reason into the stop box's second line.
 */
#include "backup/comprime.h"

#include "backup/archive_leftovers.h"
#include "backup/disk_reason.h"
#include "backup/meter_progress.h"
#include "platform/gui/msgbox.h"
#include "platform/os/paths.h"
#include "platform/zip/archive_files.h"
#include "session/sessao.h"

#include <filesystem>

namespace vz::backup {

namespace {

// The line under "Não Pode Zipa o Arquivo": why, and where.
QString whyNotStored(const zip::ArchiveFailure& failure, const std::filesystem::path& archive)
{
    const QString folder = QString::fromStdString(failure.folder.string());
    switch (failure.why) {
    case zip::ArchiveFailure::Why::NothingListed: return QStringLiteral("Nenhuma tabela a guardar.");
    case zip::ArchiveFailure::Why::NoFolder: return QStringLiteral("A pasta ") + folder + QStringLiteral(" não existe.");
    case zip::ArchiveFailure::Why::Unreadable:
        return QStringLiteral("O arquivo ") + QString::fromStdString(archive.string())
               + QStringLiteral(" não pôde ser lido como arquivo zip.");
    // NotWritten, and any value not handled above, falls through to the disk reason after the
    // switch.
    case zip::ArchiveFailure::Why::NotWritten: break;
    }
    return QStringLiteral("A pasta ") + folder + QStringLiteral(" não pôde ser gravada: ") + diskReason(failure.error)
           + u'.';
}

} // namespace

bool COMPRIME(const QString& archivePath, const QStringList& files, bool showMessage)
{
    const std::filesystem::path archive = zip::archiveFileName(os::resolve(archivePath));
    // A bare file name has no parent path, so its leftovers are looked for in the working folder
    // ".".
    removeArchiveLeftovers(archive.has_parent_path() ? archive.parent_path() : std::filesystem::path("."),
                           QString::fromStdString(archive.filename().string()));
    bool done = false;
    zip::ArchiveFailure failure;
    // The meter counts one step per file, and each file's position moves it on with that file's
    // path.
    runWithMeter(QStringLiteral("Espere Zipando Arquivos..."), files.size(), [&](const MeterStep& step) {
        done = zip::addFiles(
            archive, files, std::filesystem::current_path(),
            [&](const QString& path, int position) { step(QStringLiteral("Zipando ") + path, position); }, &failure);
    });
    if (!done)
        gui::MSGSTOP(QStringLiteral("Não Pode Zipa o Arquivo\r\n") + whyNotStored(failure, archive));
    else if (showMessage)
        gui::MSGINFO(QStringLiteral("Processo Concluido com êxito\r\nArquivo Guardado ") +
                         QString::fromStdString(archive.string()),
                     QStringLiteral("Quarmivente Informatica ") + session::Sessao::TVER.get());
    return done;
}

} // namespace vz::backup
