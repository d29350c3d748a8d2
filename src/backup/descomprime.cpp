#include "backup/descomprime.h"

#include "backup/copia_texts.h"
#include "backup/meter_progress.h"
#include "backup/restored_indexes.h"
#include "backup/table_holds.h"
#include "data/session_folders.h"
#include "platform/gui/msgbox.h"
#include "platform/os/paths.h"
#include "platform/zip/archive_files.h"
#include "platform/zip/member_names.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace vz::backup {

namespace fs = std::filesystem;

namespace {

const QString kNotRestored = QStringLiteral("Não Foi Possivel Descompactar os Dados");

// The existing tables that the members would replace.
std::vector<fs::path> tablesReplaced(const QStringList& members, const fs::path& folder)
{
    std::vector<fs::path> tables;
    for (const QString& member : members) {
        const fs::path target = zip::memberTarget(folder, member);
        std::error_code error;
        if (!target.empty() && fs::is_regular_file(target, error)
            && QString::fromStdString(target.extension().string()).compare(u".dbf", Qt::CaseInsensitive) == 0)
            tables.push_back(target);
    }
    return tables;
}

} // namespace

bool DESCOMPRIME(const QString& archivePath)
{
    const std::string tmae = data::sessionFolders().tmae;
    const fs::path archive = os::resolve(archivePath);
    const fs::path folder = os::resolve(QStringLiteral("\\") + QString::fromStdString(tmae));
    const std::optional<QStringList> names = zip::memberNames(archive);
    if (!names) {
        gui::MSGSTOP(kNotRestored);
        return false;
    }
    const QStringList refused = zip::refusedMembers(archive, folder);
    if (!refused.isEmpty())
        gui::MSGSTOP(QStringLiteral("Arquivos fora da pasta de dados, não restaurados:\r\n") + refused.join(QStringLiteral("\r\n")),
                     QStringLiteral("Atenção"));

    TableHolds holds;
    if (!holds.take(tablesReplaced(*names, folder))) {
        gui::MSGSTOP(kNotAvailableNow, kTryAgain);
        return false;
    }
    QStringList accepted = *names;
    for (const QString& name : refused)
        accepted.removeAll(name);
    const RestoredIndexes indexes = restoredIndexes(accepted);
    eraseIndexes(indexes, tmae);
    bool done = false;
    runWithMeter(QStringLiteral("Espere a Descompactação dos Dados..."), static_cast<int>(names->size()),
                 [&](const MeterStep& step) {
                     done = zip::extract(archive, *names, folder, [&](const QString& name, int position) {
                         step(QStringLiteral("Descompactando\r\n") + name, position);
                     });
                 });
    holds.release();
    rebuildIndexes(indexes, tmae);

    if (done)
        gui::MSGINFO(QStringLiteral("Restauração Completada Com Exito\r\n\r\n"), QStringLiteral("Quarmivente Informatica"));
    else
        gui::MSGSTOP(kNotRestored);
    return done;
}

} // namespace vz::backup
