/*
 * Builds and reads back the cash book and history tables for the period tests. makeBook writes
 * both tables with makeTable and then creates each table's defined tags. book and backup read the
 * rows back with deleted ones dropped, and everywhere merges the HISTOR1 names from both into one
 * sorted list. Rows whose HISTOR2 begins with kCarriedMark are left out of namesOf, and carriedOf
 * selects only those rows. balanceOf sums the VALORMO values by entry type.
 */
#include "period_helper.h"

#include "data/period_tables.h"
#include "data/table_defs.h"
#include "platform/table/engine.h"
#include "session/sessao.h"

#include <algorithm>

namespace vz::data::test {

namespace {

void indexTable(const TableDef& def, const std::filesystem::path& path)
{
    table::WorkArea* area = table::use(path, "IDX", table::OpenMode::Exclusive);
    // An ASSERT inside a void helper returns from the helper only, leaving the tags unmade.
    ASSERT_NE(area, nullptr);
    for (const TagDef& tag : def.tags)
        area->ordCreate({}, tag.name, tag.key);
    table::closeArea("IDX");
}

std::string field(const Row& row, const std::string& name)
{
    const auto found = row.find(name);
    // A missing field reads as empty, so a row without HISTOR2 never counts as carried.
    return found == row.end() ? std::string() : found->second;
}

bool carried(const Row& row) { return field(row, "HISTOR2").starts_with(kCarriedMark); }

std::vector<Row> visible(std::vector<Row> rows)
{
    std::erase_if(rows, [](const Row& row) { return field(row, "deleted") == "*"; });
    return rows;
}

} // namespace

void PeriodTest::SetUp()
{
    DataFolderTest::SetUp();
    // The session's folder names match the fixture's Folders, so code that reads the session finds
    // the same tables.
    session::Sessao::TMAE.set(QStringLiteral("DUDUD"));
    session::Sessao::TEMP.set(QStringLiteral("EMP01"));
}

void PeriodTest::makeBook(const std::vector<Row>& rows, const std::vector<Row>& historic)
{
    std::filesystem::create_directories(companyFolder());
    makeTable(bookFile(), LIVCAIXA().fields, rows);
    indexTable(LIVCAIXA(), bookFile());
    makeTable(dataFolder() / "HISTORIC.DBF", HISTORIC().fields, historic);
    indexTable(HISTORIC(), dataFolder() / "HISTORIC.DBF");
}

std::vector<Row> PeriodTest::book() const { return visible(readRows(bookFile())); }

std::vector<Row> PeriodTest::backup() const
{
    // A missing backup file reads as no rows instead of failing.
    return std::filesystem::exists(backupFile()) ? visible(readRows(backupFile())) : std::vector<Row>();
}

std::vector<std::string> PeriodTest::everywhere() const
{
    // Duplicates are kept, so an entry present in both the book and the backup appears twice.
    std::vector<std::string> names = namesOf(book());
    const std::vector<std::string> kept = namesOf(backup());
    names.insert(names.end(), kept.begin(), kept.end());
    std::sort(names.begin(), names.end());
    return names;
}

Row entry(const std::string& date, const std::string& type, const std::string& amount, const std::string& name)
{
    // Every entry uses CODIHIS 002, and HISTOR1 carries the entry's name.
    return {{"DATAMOV", date}, {"TIPOMOV", type}, {"VALORMO", amount}, {"CODIHIS", "002"}, {"HISTOR1", name}};
}

text::Decimal balanceOf(const std::vector<Row>& rows)
{
    text::Decimal sum;
    for (const Row& row : rows) {
        // E adds, S subtracts and any other type is ignored; for example, E 100.00 and S 30.50
        // give 69.50.
        const text::Decimal amount = *text::Decimal::parse(row.at("VALORMO"));
        if (row.at("TIPOMOV") == "E")
            sum += amount;
        else if (row.at("TIPOMOV") == "S")
            sum -= amount;
    }
    return sum;
}

std::vector<Row> carriedOf(const std::vector<Row>& rows)
{
    std::vector<Row> found;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(found), carried);
    return found;
}

std::vector<std::string> namesOf(const std::vector<Row>& rows)
{
    std::vector<std::string> names;
    for (const Row& row : rows)
        if (!carried(row))
            names.push_back(field(row, "HISTOR1"));
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace vz::data::test
