#include "data/criadbf1.h"

#include "data/cut_short_table.h"
#include "data/period_run.h"
#include "platform/io/file_handle.h"
#include "platform/io/file_system.h"
#include "platform/os/paths.h"
#include "platform/table/dbf_file.h"
#include "platform/table/engine.h"
#include "platform/table/table_error.h"

#include <algorithm>

namespace vz::data {

namespace fs = std::filesystem;

namespace {

const char* const structureTableName = "ARQ_STRU.DBF";

fs::path structureTable() { return os::resolve(std::string_view(structureTableName)); }

// REPARQ: one row of the open structure table.
void REPARQ(table::WorkArea& structure, const table::FieldDef& field)
{
    structure.append();
    structure.put("FIELD_NAME", table::Value(field.name));
    structure.put("FIELD_TYPE", table::Value(std::string(1, field.type)));
    structure.put("FIELD_LEN", table::Value::number(field.length));
    structure.put("FIELD_DEC", table::Value::number(field.decimals));
    structure.commit();
}

void createFromDefinition(const TableDef& def, const fs::path& dbf)
{
    const fs::path structurePath = structureTable();
    table::createStructureTable(structurePath);
    table::WorkArea* structure = table::use(structurePath, "ARQ_STRU", table::OpenMode::Shared);
    if (!structure) // another station is creating tables in the same working folder
        throw table::TableError(table::TableError::Kind::Busy, "ARQ_STRU.DBF is in use");
    for (const table::FieldDef& field : def.fields)
        REPARQ(*structure, field);
    table::closeArea("ARQ_STRU");
    table::createFrom(dbf, structurePath);
}

// Copies the visible records of the rebuild copy into the open table by field
// name: records marked deleted are not carried over.
void copyRecords(Progress& progress, table::WorkArea& area, const fs::path& alt)
{
    progress.setText(QStringLiteral("Aguarde copiando os registros"));
    const bool hidden = table::deletedHidden();
    table::setDeletedHidden(true);
    area.appendFrom(alt);
    table::setDeletedHidden(hidden);
}

void addSeedRow(const TableDef& def, table::WorkArea& area)
{
    area.append();
    for (const auto& [field, value] : def.seed)
        area.put(field, table::Value(value));
    area.commit();
}

// Creates the table from its definition and fills it from its rebuild copy
// (erased afterwards) or with its seed row. The table is built under a name no
// other station knows and takes its own name only once filled, so that no
// station ever holds it open empty beside its copy. Its old index file goes
// first: an index kept beside a new table would name records it lacks, and
// the index check that follows builds a missing one.
void createTable(Progress& progress, const TableDef& def, const Folders& folders)
{
    const fs::path dbf = tableFile(def, folders, ".DBF");
    const fs::path alt = tableFile(def, folders, ".ALT");
    const bool fromCopy = fs::exists(alt);
    io::removeFile(tableFile(def, folders, ".CDX"));
    const fs::path building = io::siblingTempPath(dbf);
    createFromDefinition(def, building);
    try {
        if (fromCopy || def.seededWhenCreated) {
            table::closeAll();
            table::WorkArea* area = table::use(building, "NEWTABLE", table::OpenMode::Exclusive);
            if (!area) // no other station knows its name
                throw table::TableError(table::TableError::Kind::Busy, "new table in use", building);
            if (fromCopy)
                copyRecords(progress, *area, alt);
            else
                addSeedRow(def, *area);
            table::closeAll();
        }
        io::renameFile(building, dbf);
    } catch (...) {
        table::closeAll();
        // On the way out of a failure: a scratch left here is removed as a
        // leftover before the next rebuild.
        io::fileSystem().unlink(building.c_str());
        throw;
    }
    // A copy cut short is kept, not erased: the new table holds only what was found.
    if (fromCopy && !keepWhenCutShort(def, folders, alt, KeepBy::Moving, progress))
        io::removeFile(alt);
}

// An empty table beside its rebuild copy: a refill that could not open the
// new table (an earlier version of this program created it first and filled
// it afterwards) left the records in the copy. It is filled now, held
// exclusively meanwhile. A table with records beside a copy is left as it is:
// the copy may already be in it.
CheckOutcome finishRefill(Progress& progress, const TableDef& def, const Folders& folders)
{
    std::unique_ptr<table::DbfFile> held;
    try {
        held = table::DbfFile::open(tableFile(def, folders, ".DBF"), table::OpenMode::Exclusive);
    } catch (const table::TableError& error) {
        if (error.kind() == table::TableError::Kind::Busy)
            return CheckOutcome::TableInUse;
        throw;
    }
    if (held->recordCount() == 0)
        createTable(progress, def, folders);
    return CheckOutcome::Done;
}

// True when a rebuild would copy at least one stored field into the defined
// ones (the same name and kind).
bool sharesAField(const table::Structure& stored, const table::Structure& fields)
{
    return std::any_of(stored.begin(), stored.end(), [&](const table::FieldDef& from) {
        return std::any_of(fields.begin(), fields.end(),
                           [&](const table::FieldDef& to) { return table::copiedInto(from, to); });
    });
}

// One table's step: create, or check and rebuild.
CheckOutcome checkTable(const TableDef& def, const Folders& folders, Progress& progress,
                        int& tctdcria)
{
    progress.setText(def.stepText);
    progress.setTotal(2);
    progress.setPosition(++tctdcria);
    progress.setTitle(QStringLiteral("Verificando Estruturas:") + QString::fromStdString(def.name)
                      + QStringLiteral(".DBF"));
    for (;;) {
        const fs::path dbf = tableFile(def, folders, ".DBF");
        const fs::path alt = tableFile(def, folders, ".ALT");
        if (!fs::exists(dbf)) {
            if (def.folder == Folder::Company)
                fs::create_directories(tableFolder(def, folders));
            createTable(progress, def, folders);
            return CheckOutcome::Done;
        }
        progress.setText(def.checkText);
        // The table file alone: a damaged index must not stop the check (the
        // index check that follows rebuilds it).
        const std::optional<table::Structure> stored = table::tableStructure(dbf);
        if (!stored)
            return CheckOutcome::Done; // held exclusively elsewhere: not checked
        if (fieldNamesMatch(*stored, def.fields)) {
            table::settleRecordCount(dbf);
            return fs::exists(alt) ? finishRefill(progress, def, folders) : CheckOutcome::Done;
        }
        // A rebuild would keep nothing of a table that holds none of the
        // defined fields (a foreign or damaged file): it is left as it is.
        if (!sharesAField(*stored, def.fields))
            throw table::TableError(table::TableError::Kind::Corrupt,
                                    dbf.string() + ": none of the fields of " + def.name, dbf);
        table::closeAll();
        if (!table::tableFree(dbf))
            return CheckOutcome::TableInUse;
        // A copy left by an interrupted rebuild may hold the only records:
        // never replace it.
        if (fs::exists(alt))
            return CheckOutcome::CopyInTheWay;
        io::renameFile(dbf, alt);
        io::removeFile(tableFile(def, folders, ".CDX"));
    }
}

// The frame of both checks: shared opens, no table open, no structure table
// left over before and after each table.
CheckResult checkTables(const std::vector<const TableDef*>& defs, const Folders& folders,
                        Progress& progress, int& tctdcria)
{
    table::setExclusive(false);
    progress.setText(QStringLiteral("Inicio da Verificação"));
    table::closeAll();
    io::removeFile(structureTable());
    CheckResult result;
    for (const TableDef* def : defs) {
        const CheckOutcome outcome = checkTable(*def, folders, progress, tctdcria);
        table::closeAll();
        io::removeFile(structureTable());
        if (outcome != CheckOutcome::Done) {
            result = {outcome, def};
            break;
        }
    }
    table::setExclusive(false);
    return result;
}

} // namespace

bool fieldNamesMatch(const table::Structure& stored, const table::Structure& fields)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        const QString name = i < stored.size() ? QString::fromStdString(stored[i].name) : QString();
        if (!name.startsWith(QString::fromStdString(fields[i].name), Qt::CaseInsensitive))
            return false;
    }
    return true;
}

CheckResult CRIA_ARQ2(Progress& progress, const Folders& folders, int& tctdcria)
{
    fs::create_directories(os::resolve("\\" + folders.tmae));
    return checkTables(sharedTables(), folders, progress, tctdcria);
}

CheckResult CRIA_ARQ1(Progress& progress, const Folders& folders, int& tctdcria)
{
    // A close or restore stopped midway is finished before the book is
    // checked: a repair or rebuild would renumber its records.
    settleStoppedRun(folders, progress);
    return checkTables({&LIVCAIXA()}, folders, progress, tctdcria);
}

} // namespace vz::data
