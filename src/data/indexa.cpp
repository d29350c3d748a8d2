#include "data/indexa.h"

#include "data/program_end.h"
#include "data/progress_box.h"
#include "data/session_folders.h"
#include "data/table_defs.h"
#include "platform/gui/msgbox.h"
#include "platform/table/cdx_file.h"
#include "platform/table/engine.h"

#include <algorithm>
#include <system_error>

namespace vz::data {

namespace fs = std::filesystem;

namespace {

// An index file that is missing, or that the engine finds damaged (a write cut
// short by a crash leaves it marked so), needs the rebuild: without it the
// tables could not be opened at all.
bool indexMissing(const TableDef& def, const Folders& folders)
{
    const fs::path cdx = tableFile(def, folders, ".CDX");
    if (!fs::exists(cdx))
        return true;
    try {
        table::CdxFile::open(cdx, table::OpenMode::Shared);
        return false;
    } catch (const table::TableError& error) {
        return error.kind() == table::TableError::Kind::Corrupt;
    }
}

bool tablesFree(const std::vector<const TableDef*>& defs, const Folders& folders)
{
    table::setExclusive(true);
    table::closeAll();
    return std::all_of(defs.begin(), defs.end(),
                       [&](const TableDef* def) { return table::tableFree(tableFile(*def, folders, ".DBF")); });
}

void eraseIndexes(const std::vector<const TableDef*>& defs, const Folders& folders)
{
    table::closeAll();
    for (const TableDef* def : defs) {
        std::error_code ignored;
        fs::remove(tableFile(*def, folders, ".CDX"), ignored);
    }
}

// The step counter and meter of a rebuild; the meter stops at its total.
struct Steps {
    Progress& progress;
    int counter;
    int total;
    void showMeter() const { progress.setPosition(std::min(counter, total)); }
    // "002/004 0000000250 SEMPRE06 Organizando": the record count before the pack.
    void showTitle(table::WorkArea& area) const
    {
        progress.setTitle(QString::asprintf("%03d/%03d %010u ", counter, total, area.lastRec())
                          + QString::fromStdString(area.alias()) + QStringLiteral(" Organizando"));
    }
};

table::WorkArea* openForRebuild(const TableDef& def, const Folders& folders)
{
    table::closeAll();
    return table::use(tableFile(def, folders, ".DBF"), {}, table::OpenMode::Exclusive);
}

void createTag(table::WorkArea& area, const TableDef& def, int index)
{
    const TagDef& tag = def.tags[static_cast<size_t>(index)];
    area.ordCreate({}, tag.name, tag.key);
}

// The start of both rebuilds: the exclusive-use test, then the old index files
// erased. False when a table is in use elsewhere; nothing is erased then.
bool startRebuild(Progress& progress, const std::vector<const TableDef*>& defs, const Folders& folders)
{
    table::closeAll();
    progress.setText(QStringLiteral("Arquivos em modo exclusivo..."));
    if (!tablesFree(defs, folders))
        return false;
    progress.setText(QStringLiteral("Aguarde apagando indices Antigos.."));
    eraseIndexes(defs, folders);
    return true;
}

// History texts and accounts: two tags each, the same texts but their label.
void rebuildTwoTagTable(Steps& steps, const TableDef& def, const Folders& folders,
                        const QString& label)
{
    table::WorkArea* area = openForRebuild(def, folders);
    if (!area)
        return;
    steps.showTitle(*area);
    steps.progress.setText(label + QStringLiteral(" - 0/2"));
    area->pack();
    steps.progress.setText(label + QStringLiteral(" - 1/2"));
    createTag(*area, def, 0);
    ++steps.counter;
    steps.progress.setText(label + QStringLiteral(" - 2/2"));
    createTag(*area, def, 1);
}

const QString busyText = QStringLiteral("Arquivos sendo organizados,Aguarde sistema será finalizado !!! ");

// A table that must be reorganised is in use elsewhere: the operator is told
// and the program ends.
void endWhileInUse(const QString& text)
{
    gui::MSGALERT(text, QStringLiteral("Atenção "));
    endProgram();
}

bool rebuildInMeter(bool (*work)(Progress&, const Folders&), const QString& busy)
{
    const Folders folders = sessionFolders();
    bool done = true;
    runInMeter(QStringLiteral("Preparando..."), QStringLiteral("Reorganizar Indices"),
               [&](Progress& progress) { done = work(progress, folders); });
    if (!done)
        endWhileInUse(busy);
    return done;
}

} // namespace

bool sharedIndexMissing(const Folders& folders)
{
    const auto defs = sharedTables();
    return std::any_of(defs.begin(), defs.end(),
                       [&](const TableDef* def) { return indexMissing(*def, folders); });
}

bool companyIndexMissing(const Folders& folders) { return indexMissing(LIVCAIXA(), folders); }

bool sharedTablesFree(const Folders& folders) { return tablesFree(sharedTables(), folders); }

bool companyTableFree(const Folders& folders) { return tablesFree({&LIVCAIXA()}, folders); }

void eraseSharedIndexes(const Folders& folders) { eraseIndexes(sharedTables(), folders); }

void eraseCompanyIndex(const Folders& folders) { eraseIndexes({&LIVCAIXA()}, folders); }

bool REORGANIZA(Progress& progress, const Folders& folders)
{
    if (!startRebuild(progress, sharedTables(), folders))
        return false;
    table::setExclusive(true);
    table::closeAll();

    Steps steps{progress, 1, 4};
    progress.setTotal(steps.total);
    steps.showMeter();
    table::closeAll();
    steps.counter = 2;
    steps.showMeter();

    if (table::WorkArea* area = openForRebuild(SEMPRE06(), folders)) {
        steps.showTitle(*area);
        progress.setText(QStringLiteral("Empresas - 0/1"));
        area->pack();
        progress.setText(QStringLiteral("Empresas - 1/1"));
        createTag(*area, SEMPRE06(), 0);
        ++steps.counter;
        createTag(*area, SEMPRE06(), 1);
        ++steps.counter;
    }
    ++steps.counter;
    steps.showMeter();
    table::closeAll();
    progress.setText(QStringLiteral("Classificando Historico"));
    rebuildTwoTagTable(steps, HISTORIC(), folders, QStringLiteral("Históricos"));

    steps.showMeter();
    table::closeAll();
    progress.setText(QStringLiteral("Classificando Contas"));
    rebuildTwoTagTable(steps, CONTAS(), folders, QStringLiteral("Contas"));

    steps.showMeter();
    table::closeAll();
    return true;
}

bool REORGANIZ2(Progress& progress, const Folders& folders)
{
    if (!startRebuild(progress, {&LIVCAIXA()}, folders))
        return false;
    progress.setText(QStringLiteral("Classificando Usuários"));
    table::setExclusive(true);
    table::closeAll();

    Steps steps{progress, 1, 5};
    progress.setTotal(steps.total);
    progress.setText(QStringLiteral("Classificando Livro Dudud"));
    if (table::WorkArea* area = openForRebuild(LIVCAIXA(), folders)) {
        steps.showTitle(*area);
        const auto advance = [&](int done) {
            progress.setText(QStringLiteral("Livro caixa - %1/4").arg(done));
            ++steps.counter;
            steps.showMeter();
        };
        advance(0);
        area->pack();
        for (int tag = 0; tag < 4; ++tag) {
            advance(tag + 1);
            createTag(*area, LIVCAIXA(), tag);
        }
    }
    table::closeAll();
    return true;
}

bool SEL_EXCL()
{
    if (sharedTablesFree(sessionFolders()))
        return true;
    endWhileInUse(busyText);
    return false;
}

bool SEL_EXCLEMP()
{
    if (companyTableFree(sessionFolders()))
        return true;
    endWhileInUse(busyText + QStringLiteral("01"));
    return false;
}

bool APAGACDX()
{
    eraseSharedIndexes(sessionFolders());
    return true;
}

bool APAGACDXEMP()
{
    eraseCompanyIndex(sessionFolders());
    return true;
}

bool INDEXAR() { return rebuildInMeter(&REORGANIZA, busyText); }

bool INDEXAREMP() { return rebuildInMeter(&REORGANIZ2, busyText + QStringLiteral("01")); }

bool CRIACDX()
{
    if (!sharedIndexMissing(sessionFolders()))
        return true;
    if (!SEL_EXCL())
        return false;
    APAGACDX();
    return INDEXAR();
}

bool CRIACDXEMP()
{
    if (!companyIndexMissing(sessionFolders()))
        return true;
    if (!SEL_EXCLEMP())
        return false;
    APAGACDXEMP();
    return INDEXAREMP();
}

} // namespace vz::data
