/*
 * Keeps the process's work areas in one static EngineState: slots 1 to 250, the current area
 * number, and the NETERR, exclusive-default and deleted-hidden settings. use() picks a slot (the
 * lowest free one, or the current one after closing it), rejects an alias already in use, and
 * opens a TableArea there; a Busy refusal sets NETERR and returns nullptr instead of throwing.
 * Selecting and closing by alias go through findAlias, which scans the slots. tableFree,
 * settleRecordCount and tableStructure open the DBF file alone and briefly, and create and
 * createFrom write new tables through DbfFile::create.
 */
#include "platform/table/engine.h"

#include "platform/table/dbf_file.h"
#include "platform/table/engine_paths.h"
#include "platform/table/table_error.h"
#include "platform/table/workarea_record.h"
#include "platform/table/workarea_table.h"
#include "platform/text/ascii_case.h"

#include <array>
#include <memory>

namespace vz::table {
namespace {

// Slot 0 of the array stays empty, so an area number indexes it directly and 0 can mean "no such
// area".
constexpr int kAreaCount = 250;

struct EngineState {
    std::array<std::unique_ptr<TableArea>, kAreaCount + 1> areas; // [0] unused
    int current = 1;
    bool netErr = false;
    bool exclusive = false;
    bool deletedHidden = false;
};

EngineState& state()
{
    // A function-local static, built on first use and shared by every call in the process.
    static EngineState engine;
    return engine;
}

int findAlias(std::string_view alias)
{
    // Aliases are stored upper-cased (use() upper-cases them), so the wanted name is too; "sales"
    // finds the area named SALES.
    const std::string wanted = text::upperAscii(alias);
    for (int n = 1; n <= kAreaCount; ++n)
        if (state().areas[static_cast<std::size_t>(n)] && state().areas[static_cast<std::size_t>(n)]->alias() == wanted)
            return n;
    return 0;
}

void closeNumber(int number)
{
    auto& slot = state().areas[static_cast<std::size_t>(number)];
    if (!slot)
        return;
    // The slot is emptied before close() runs, so the area no longer counts as open even when
    // close() throws.
    std::unique_ptr<TableArea> area = std::move(slot);
    area->close();
}

} // namespace

bool netErr() { return state().netErr; }
void setNetErr(bool value) { state().netErr = value; }
void setExclusive(bool exclusive) { state().exclusive = exclusive; }
bool exclusiveDefault() { return state().exclusive; }
void setDeletedHidden(bool hidden) { state().deletedHidden = hidden; }
bool deletedHidden() { return state().deletedHidden; }

WorkArea* use(const std::filesystem::path& path, std::string_view alias, std::optional<OpenMode> mode, bool newArea)
{
    auto& engine = state();
    const auto file = resolveTablePath(path);
    // With no alias, "data/Sales.dbf" opens under the alias SALES.
    const std::string name = text::upperAscii(alias.empty() ? file.stem().string() : std::string(alias));
    int number = engine.current;
    if (newArea) {
        number = 0;
        for (int n = 1; n <= kAreaCount && number == 0; ++n)
            if (!engine.areas[static_cast<std::size_t>(n)])
                number = n;
        if (number == 0)
            throw TableError(TableError::Kind::Usage, "no free work area");
    } else {
        // Closing the current area first drops its alias, so reopening a table there under the
        // same alias passes the check below.
        closeNumber(number);
    }
    if (findAlias(name) != 0)
        throw TableError(TableError::Kind::Usage, "alias " + name + " is already in use");
    // An explicit mode wins; otherwise setExclusive() chooses between exclusive and shared.
    const OpenMode openMode = mode.value_or(engine.exclusive ? OpenMode::Exclusive : OpenMode::Shared);
    try {
        engine.areas[static_cast<std::size_t>(number)] = std::make_unique<TableArea>(number, name, file, openMode);
    } catch (const TableError& e) {
        // Only Busy (another process holds the flock) becomes NETERR; NotFound, Corrupt, Io and
        // Usage errors propagate. With newArea false the current area stays empty after a refusal,
        // as its old table was already closed.
        if (e.kind() != TableError::Kind::Busy)
            throw;
        engine.netErr = true;
        return nullptr;
    }
    engine.current = number;
    // A successful open clears a NETERR left by an earlier refusal.
    engine.netErr = false;
    return engine.areas[static_cast<std::size_t>(number)].get();
}

bool tableFree(const std::filesystem::path& path)
{
    try {
        // The returned handle is dropped at once, so the exclusive flock is held only for this
        // statement, long enough for the open to set a short record count right.
        DbfFile::open(resolveTablePath(path), OpenMode::Exclusive);
        return true;
    } catch (const TableError& e) {
        if (e.kind() != TableError::Kind::Busy)
            throw;
        return false;
    }
}

void settleRecordCount(const std::filesystem::path& path)
{
    const auto file = resolveTablePath(path);
    // Read shared first: only a short count is worth an exclusive open, which
    // would refuse another station's open at that moment.
    bool countShort = false;
    try {
        const auto shared = DbfFile::open(file, OpenMode::Shared);
        // A header count of 10 in a file holding 12 whole records is short; a Busy shared open
        // leaves countShort false and nothing is changed.
        countShort = shared->headerRecordCount() < shared->recordCount();
    } catch (const TableError& e) {
        if (e.kind() != TableError::Kind::Busy)
            throw;
    }
    if (countShort)
        tableFree(file); // its exclusive open, when granted, sets the count
}

std::optional<Structure> tableStructure(const std::filesystem::path& path)
{
    try {
        const auto table = DbfFile::open(resolveTablePath(path), OpenMode::Shared);
        state().netErr = false;
        return table->fields();
    } catch (const TableError& e) {
        if (e.kind() != TableError::Kind::Busy)
            throw;
        state().netErr = true;
        return std::nullopt;
    }
}

WorkArea* select(std::string_view alias)
{
    const int number = findAlias(alias);
    if (number == 0)
        return nullptr;
    state().current = number;
    return state().areas[static_cast<std::size_t>(number)].get();
}

WorkArea* select(int number)
{
    // A number outside 1 to 250 leaves the current area unchanged, so current() always indexes a
    // valid slot.
    if (number < 1 || number > kAreaCount)
        return nullptr;
    // An empty area may be selected too: the next use() with newArea false opens there.
    state().current = number;
    return state().areas[static_cast<std::size_t>(number)].get();
}

WorkArea* current()
{
    return state().areas[static_cast<std::size_t>(state().current)].get();
}

WorkArea* area(std::string_view alias)
{
    const int number = findAlias(alias);
    return number == 0 ? nullptr : state().areas[static_cast<std::size_t>(number)].get();
}

void closeArea(std::string_view alias)
{
    const int number = findAlias(alias);
    if (number != 0)
        closeNumber(number);
}

void closeAll()
{
    for (int n = 1; n <= kAreaCount; ++n)
        closeNumber(n);
    // After closing every area, area 1 becomes current again.
    state().current = 1;
}

void create(const std::filesystem::path& path, const Structure& fields)
{
    auto file = path;
    // Only a name without an extension gets ".DBF"; "t.txt" is created as given, with no search
    // for another spelling.
    if (!file.has_extension())
        file += ".DBF";
    DbfFile::create(file, fields);
}

void createStructureTable(const std::filesystem::path& path)
{
    create(path, {{"FIELD_NAME", 'C', 10, 0}, {"FIELD_TYPE", 'C', 1, 0}, {"FIELD_LEN", 'N', 3, 0},
                  {"FIELD_DEC", 'N', 3, 0}});
}

void createFrom(const std::filesystem::path& path, const std::filesystem::path& structureTable)
{
    // The structure table stays open shared until this function returns, while its rows are read.
    const auto source = DbfFile::open(resolveTablePath(structureTable), OpenMode::Shared);
    const auto column = [&](const char* name) {
        const auto index = source->fieldIndex(name);
        if (!index)
            throw TableError(TableError::Kind::Usage,
                             structureTable.string() + ": not a structure table (no " + name + ")", structureTable);
        return *index;
    };
    const int nameCol = column("FIELD_NAME"), typeCol = column("FIELD_TYPE");
    const int lenCol = column("FIELD_LEN"), decCol = column("FIELD_DEC");
    Structure fields;
    std::string record;
    // The count comes from the file size, so rows appended beyond the header's count are read too.
    const std::uint32_t count = source->recordCount();
    for (std::uint32_t recno = 1; recno <= count; ++recno) {
        source->readRecord(recno, record);
        const RecordView row(*source, record);
        if (row.deleted())
            continue;
        FieldDef f;
        f.name = text::upperAscii(row.value(nameCol).bytes());
        // Trailing blanks of the fixed-width cell are trimmed: "ID" padded to 10 characters
        // becomes "ID".
        while (!f.name.empty() && f.name.back() == ' ')
            f.name.pop_back();
        const std::string type = text::upperAscii(row.value(typeCol).bytes());
        // An empty type cell gives the type ' '.
        f.type = type.empty() ? ' ' : type[0];
        // Length and decimals are rounded to whole numbers before use as integers.
        f.length = static_cast<int>(row.value(lenCol).decimal().rounded(0).units());
        f.decimals = static_cast<int>(row.value(decCol).decimal().rounded(0).units());
        fields.push_back(f);
    }
    create(path, fields);
}

} // namespace vz::table
