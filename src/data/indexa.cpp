#include "data/indexa.h"

#include "data/cut_short_table.h"
#include "data/period_run.h"
#include "data/table_defs.h"
#include "platform/io/file_handle.h"
#include "platform/table/cdx_check.h"
#include "platform/table/cdx_file.h"
#include "platform/table/dbf_file.h"
#include "platform/table/engine.h"

#include <algorithm>
#include <map>

namespace vz::data {

namespace fs = std::filesystem;

namespace {

std::string upper(const std::string& name) { return QString::fromStdString(name).toUpper().toStdString(); }

bool sameText(const std::string& a, const std::string& b)
{
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// Key types as the tags' keys yield them: the file does not record them, and
// the tree check reads each key with its type's filler.
std::map<std::string, table::KeyType> keyTypes(const TableDef& def)
{
    std::map<std::string, table::KeyType> types;
    for (const TagDef& tag : def.tags) {
        table::KeyType type = table::KeyType::Character;
        for (const table::FieldDef& field : def.fields) {
            if (!sameText(field.name, tag.key))
                continue;
            if (field.type == 'D')
                type = table::KeyType::Date;
            else if (field.type == 'N')
                type = table::KeyType::Numeric;
        }
        types[upper(tag.name)] = type;
    }
    return types;
}

// The tags of the definition lead the file in their order (order n is the
// n-th tag) with their key texts; further tags are no concern of ours.
bool tagsAsDefined(const TableDef& def, const std::vector<table::TagInfo>& tags)
{
    if (tags.size() < def.tags.size())
        return false;
    for (size_t i = 0; i < def.tags.size(); ++i) {
        if (tags[i].name != upper(def.tags[i].name) || !sameText(tags[i].keyExpression, def.tags[i].key)
            || !tags[i].forExpression.empty())
            return false;
    }
    return true;
}

enum class IndexState {
    Sound,
    Unsound,  // missing, flagged, damaged, a tag missing, keys naming records the table lacks
    KeysShort, // fewer keys than records: sound or not, depending on whether a write is under way
    TableShort // the table's header holds more records than its file: cut short, or written elsewhere now
};

// Judges the index against its table while holding the index's read lock, so
// that a writer on another station waits instead of being read half-way.
IndexState judgeIndex(const TableDef& def, const Folders& folders)
{
    const fs::path cdx = tableFile(def, folders, ".CDX");
    if (!fs::exists(cdx))
        return IndexState::Unsound;
    const auto dbf = table::DbfFile::open(tableFile(def, folders, ".DBF"), table::OpenMode::Shared);
    try {
        const auto index = table::CdxFile::open(cdx, table::OpenMode::Shared);
        index->beginRead();
        const table::CdxCheckReport report = table::checkCdx(cdx, keyTypes(def));
        const std::vector<table::TagInfo> tags = index->tags();
        const std::uint32_t records = dbf->recordCount();
        index->endRead();
        if (!report.ok() || !tagsAsDefined(def, tags))
            return IndexState::Unsound;
        IndexState state = IndexState::Sound;
        for (const TagDef& tag : def.tags) {
            const auto counted = report.keyCounts.find(upper(tag.name));
            if (counted == report.keyCounts.end())
                return IndexState::Unsound;
            const std::size_t keys = counted->second;
            if (keys > records)
                return IndexState::Unsound;
            if (keys < records)
                state = IndexState::KeysShort;
        }
        if (state == IndexState::Sound && dbf->headerRecordCount() > records)
            return IndexState::TableShort;
        return state;
    } catch (const table::TableError& error) {
        if (error.kind() == table::TableError::Kind::Corrupt)
            return IndexState::Unsound;
        throw;
    }
}

// An index file is rebuilt when it is missing or unsound: without it the
// tables could not be used, and a tag short of keys or naming records the
// table lacks would show a book whose totals differ from its records. An
// index held exclusively elsewhere (a rebuild under way) is not judged.
// Keys short of the records while another station has the table open may be
// its append under way (a record's keys follow the record): that index is
// left to a start when the table is free. So is a table whose header holds
// more records than its file; free, it was cut short, and its rebuild keeps
// the damaged file and tells the operator.
bool indexNeedsRebuild(const TableDef& def, const Folders& folders)
{
    IndexState state = IndexState::Sound;
    try {
        state = judgeIndex(def, folders);
    } catch (const table::TableError& error) {
        if (error.kind() == table::TableError::Kind::Busy)
            return false;
        throw;
    }
    if (state == IndexState::KeysShort || state == IndexState::TableShort)
        return table::tableFree(tableFile(def, folders, ".DBF"));
    return state == IndexState::Unsound;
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
    for (const TableDef* def : defs)
        io::removeFile(tableFile(*def, folders, ".CDX"));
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

table::WorkArea* openForRebuild(const TableDef& def, const Folders& folders, Progress& progress)
{
    table::closeAll();
    // The pack writes the header anew from the records found: a file cut
    // short is kept as it is first, and the operator told.
    const fs::path dbf = tableFile(def, folders, ".DBF");
    keepWhenCutShort(def, folders, dbf, KeepBy::Copying, progress);
    return table::use(dbf, {}, table::OpenMode::Exclusive);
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
    table::WorkArea* area = openForRebuild(def, folders, steps.progress);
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

} // namespace

bool sharedIndexNeedsRebuild(const Folders& folders)
{
    const auto defs = sharedTables();
    return std::any_of(defs.begin(), defs.end(),
                       [&](const TableDef* def) { return indexNeedsRebuild(*def, folders); });
}

bool companyIndexNeedsRebuild(const Folders& folders) { return indexNeedsRebuild(LIVCAIXA(), folders); }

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

    if (table::WorkArea* area = openForRebuild(SEMPRE06(), folders, progress)) {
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
    // The pack renumbers the records: a close or restore stopped midway is
    // finished first, while its journal's record numbers still hold.
    settleStoppedRun(folders, progress);
    progress.setText(QStringLiteral("Classificando Usuários"));
    table::setExclusive(true);
    table::closeAll();

    Steps steps{progress, 1, 5};
    progress.setTotal(steps.total);
    progress.setText(QStringLiteral("Classificando Livro Dudud"));
    if (table::WorkArea* area = openForRebuild(LIVCAIXA(), folders, progress)) {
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

} // namespace vz::data
