#include "backup/descomprime.h"

#include "backup/copia_texts.h"
#include "backup/meter_progress.h"
#include "backup/restored_indexes.h"
#include "backup/table_holds.h"
#include "data/session_folders.h"
#include "platform/gui/msgbox.h"
#include "platform/os/paths.h"
#include "platform/table/dbf_file.h"
#include "platform/table/table_error.h"
#include "platform/zip/archive_files.h"
#include "platform/zip/member_names.h"
#include "platform/zip/staged_members.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace vz::backup {

namespace fs = std::filesystem;

namespace {

const QString kNotRestored = QStringLiteral("Não Foi Possivel Descompactar os Dados");

bool namesTable(const fs::path& file)
{
    return QString::fromStdString(file.extension().string()).compare(u".dbf", Qt::CaseInsensitive) == 0;
}

// The existing tables that the members would replace.
std::vector<fs::path> tablesReplaced(const QStringList& members, const fs::path& folder)
{
    std::vector<fs::path> tables;
    for (const QString& member : members) {
        const fs::path target = zip::memberTarget(folder, member);
        std::error_code error;
        if (!target.empty() && fs::is_regular_file(target, error) && namesTable(target))
            tables.push_back(target);
    }
    return tables;
}

// The members that may not be swapped in, in archive order: those not
// written whole, and each table whose file is not a whole table. Index files
// (CDX) are not read: the restored tables' indexes are built anew afterwards,
// and the next opening judges any other.
QStringList refusedMembers(const zip::StagedMembers& staged, const QStringList& names)
{
    QStringList refused = staged.failed();
    for (const zip::StagedMembers::Member& member : staged.written()) {
        if (member.scratch.empty() || !namesTable(member.target))
            continue;
        try {
            table::DbfFile::check(member.file, member.scratch);
        } catch (const table::TableError&) {
            refused.append(member.name);
        }
    }
    std::sort(refused.begin(), refused.end(),
              [&](const QString& a, const QString& b) { return names.indexOf(a) < names.indexOf(b); });
    refused.removeDuplicates();
    return refused;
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
    TableHolds holds;
    if (!holds.take(tablesReplaced(*names, folder))) {
        gui::MSGSTOP(kNotAvailableNow, kTryAgain);
        return false;
    }
    // Every member is written beside its target first; nothing is replaced
    // unless every one of them is whole.
    std::optional<zip::StagedMembers> staged;
    runWithMeter(QStringLiteral("Espere a Descompactação dos Dados..."), static_cast<int>(names->size()),
                 [&](const MeterStep& step) {
                     std::optional<zip::StagedMembers> written =
                         zip::StagedMembers::stage(archive, *names, folder, [&](const QString& name, int position) {
                             step(QStringLiteral("Descompactando\r\n") + name, position);
                         });
                     if (written)
                         staged.emplace(std::move(*written));
                 });
    if (!staged) {
        gui::MSGSTOP(kNotRestored);
        return false;
    }
    const QStringList refused = refusedMembers(*staged, *names);
    if (!refused.isEmpty()) {
        gui::MSGSTOP(kNotRestored + QStringLiteral("\r\nArquivos danificados ou fora da pasta de dados; nenhum arquivo "
                                                   "foi restaurado:\r\n")
                     + refused.join(QStringLiteral("\r\n")));
        return false;
    }

    const RestoredIndexes indexes = restoredIndexes(*names);
    eraseIndexes(indexes, tmae);
    const bool done = staged->swapIn();
    staged.reset();
    holds.release();
    rebuildIndexes(indexes, tmae);

    if (done)
        gui::MSGINFO(QStringLiteral("Restauração Completada Com Exito\r\n\r\n"), QStringLiteral("Quarmivente Informatica"));
    else
        gui::MSGSTOP(kNotRestored);
    return done;
}

} // namespace vz::backup
