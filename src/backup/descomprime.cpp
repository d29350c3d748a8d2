#include "backup/descomprime.h"

#include "backup/copia_texts.h"
#include "backup/disk_reason.h"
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

#include <QLocale>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <system_error>
#include <vector>

namespace vz::backup {

namespace fs = std::filesystem;

namespace {

// The file the disk refused and why.
QString writeFailure(const zip::StagedMembers::Refusal& refusal)
{
    return QString::fromStdString(refusal.file.string()) + QStringLiteral(": ") + diskReason(refusal.error);
}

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

// The tables' locks lie from 0x77FFFFFF up to 0x7FFFFFFE, beyond their
// records (platform/table/dbf_lock_layout.h): no table of this program
// reaches 2 GiB, and no member of its archives may declare more.
constexpr std::uint64_t kLargestTable = std::uint64_t{1} << 31;

using Refusal = zip::StagedMembers::Refusal;

// The members that may not be swapped in, in archive order: those not
// written whole, and each table whose file is not a whole table. Index files
// (CDX) are not read: the restored tables' indexes are built anew afterwards,
// and the next opening judges any other.
std::vector<Refusal> refusedMembers(const zip::StagedMembers& staged, const QStringList& names)
{
    std::vector<Refusal> refused = staged.refusals();
    for (const zip::StagedMembers::Member& member : staged.written()) {
        if (member.scratch.empty() || !namesTable(member.target))
            continue;
        try {
            table::DbfFile::check(member.file, member.scratch);
        } catch (const table::TableError&) {
            Refusal damaged;
            damaged.name = member.name;
            refused.push_back(damaged);
        }
    }
    std::stable_sort(refused.begin(), refused.end(), [&](const Refusal& a, const Refusal& b) {
        return names.indexOf(a.name) < names.indexOf(b.name);
    });
    // A name the archive lists twice is told once.
    refused.erase(std::unique(refused.begin(), refused.end(),
                              [](const Refusal& a, const Refusal& b) { return a.name == b.name; }),
                  refused.end());
    return refused;
}

QString bytes(std::uint64_t count)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(static_cast<qulonglong>(count)) + QStringLiteral(" bytes");
}

// One line for each refused member, under a heading for each reason.
QString refusalText(const std::vector<Refusal>& refused)
{
    QString text = kNotRestored + QStringLiteral("\r\nNenhum arquivo foi restaurado.");
    const auto group = [&](Refusal::Why why, const QString& heading, const std::function<QString(const Refusal&)>& line) {
        QString lines;
        for (const Refusal& refusal : refused)
            if (refusal.why == why)
                lines += QStringLiteral("\r\n") + line(refusal);
        if (!lines.isEmpty())
            text += QStringLiteral("\r\n") + heading + lines;
    };
    const auto name = [](const Refusal& refusal) { return refusal.name; };
    const auto sized = [](const Refusal& refusal) { return refusal.name + QStringLiteral(": ") + bytes(refusal.size); };
    group(Refusal::Why::Damaged, QStringLiteral("Arquivos danificados ou fora da pasta de dados:"), name);
    group(Refusal::Why::TooLarge,
          QStringLiteral("Arquivos maiores que qualquer tabela (") + bytes(kLargestTable) + QStringLiteral("):"), sized);
    const auto noRoom = std::find_if(refused.begin(), refused.end(),
                                     [](const Refusal& refusal) { return refusal.why == Refusal::Why::NoRoom; });
    if (noRoom != refused.end())
        group(Refusal::Why::NoRoom,
              QStringLiteral("Arquivos maiores que o espaço livre da pasta de dados (") + bytes(noRoom->limit)
                  + QStringLiteral(" livres):"),
              sized);
    group(Refusal::Why::NotWritten, QStringLiteral("A pasta de dados não pôde ser gravada:"), writeFailure);
    return text;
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
    if (!holds.take(tablesReplaced(*names, folder), TableHolds::Mode::Exclusive)) {
        gui::MSGSTOP(kNotAvailableNow, kTryAgain);
        return false;
    }
    // Every member is written beside its target first; nothing is replaced
    // unless every one of them is whole.
    std::optional<zip::StagedMembers> staged;
    runWithMeter(QStringLiteral("Espere a Descompactação dos Dados..."), static_cast<int>(names->size()),
                 [&](const MeterStep& step) {
                     std::optional<zip::StagedMembers> written =
                         zip::StagedMembers::stage(archive, *names, folder, kLargestTable, [&](const QString& name, int position) {
                             step(QStringLiteral("Descompactando\r\n") + name, position);
                         });
                     if (written)
                         staged.emplace(std::move(*written));
                 });
    if (!staged) {
        gui::MSGSTOP(kNotRestored);
        return false;
    }
    const std::vector<Refusal> refused = refusedMembers(*staged, *names);
    if (!refused.empty()) {
        gui::MSGSTOP(refusalText(refused));
        return false;
    }

    const RestoredIndexes indexes = restoredIndexes(*names);
    eraseIndexes(indexes, tmae);
    const std::optional<Refusal> unswapped = staged->swapIn();
    staged.reset();
    holds.release();
    rebuildIndexes(indexes, tmae);

    if (!unswapped)
        gui::MSGINFO(QStringLiteral("Restauração Completada Com Exito\r\n\r\n"), QStringLiteral("Quarmivente Informatica"));
    else
        gui::MSGSTOP(kNotRestored + QStringLiteral("\r\nA pasta de dados não pôde ser gravada:\r\n")
                     + writeFailure(*unswapped));
    return !unswapped;
}

} // namespace vz::backup
