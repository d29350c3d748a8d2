#include "backup/comprime.h"

#include "backup/archive_leftovers.h"
#include "backup/meter_progress.h"
#include "platform/gui/msgbox.h"
#include "platform/os/paths.h"
#include "platform/zip/archive_files.h"
#include "session/sessao.h"

#include <filesystem>

namespace vz::backup {

bool COMPRIME(const QString& archivePath, const QStringList& files, bool showMessage)
{
    const std::filesystem::path archive = zip::archiveFileName(os::resolve(archivePath));
    removeArchiveLeftovers(archive.has_parent_path() ? archive.parent_path() : std::filesystem::path("."),
                           QString::fromStdString(archive.filename().string()));
    bool done = false;
    runWithMeter(QStringLiteral("Espere Zipando Arquivos..."), files.size(), [&](const MeterStep& step) {
        done = zip::addFiles(archive, files, std::filesystem::current_path(),
                             [&](const QString& path, int position) { step(QStringLiteral("Zipando ") + path, position); });
    });
    if (!done)
        gui::MSGSTOP(QStringLiteral("Não Pode Zipa o Arquivo"));
    else if (showMessage)
        gui::MSGINFO(QStringLiteral("Processo Concluido com êxito\r\nArquivo Guardado ") +
                         QString::fromStdString(archive.string()),
                     QStringLiteral("Quarmivente Informatica ") + shell::Sessao::TVER.get());
    return done;
}

} // namespace vz::backup
