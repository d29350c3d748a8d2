#include "data/period_tables.h"

#include "data/shared_table.h"
#include "data/table_defs.h"
#include "platform/os/paths.h"
#include "platform/table/engine.h"
#include "platform/text/codepage.h"
#include "platform/text/date_text.h"
#include "platform/text/picture.h"

#include <array>

namespace vz::data {

namespace {

// The fields of an entry in the order the close and the restore copy them.
constexpr std::array<std::string_view, 7> kEntryFields{"DATAMOV", "TIPOMOV", "VALORMO", "CODIHIS",
                                                        "HISTOR1", "HISTOR2", "CODICON"};

bool refuseInUse()
{
    table::closeAll();
    return false;
}

// The backup table, created as a copy of the book's structure when missing.
bool openBackup(const Folders& folders, const table::WorkArea& cai)
{
    const std::filesystem::path backup = bkpcaixaFile(folders);
    if (!std::filesystem::exists(backup))
        cai.copyStructure(backup);
    table::WorkArea* bkp = table::use(backup, "bkp", table::OpenMode::Exclusive);
    if (!bkp)
        return false;
    bkp->ordSetFocus(0);
    return true;
}

} // namespace

std::filesystem::path bkpcaixaFile(const Folders& folders)
{
    return os::resolve("\\" + folders.tmae + "\\" + folders.temp + "\\bkpcaixa.dbf");
}

bool openPeriodTables(const Folders& folders)
{
    table::setExclusive(false);
    table::closeAll();
    table::WorkArea* cai = openSharedWithIndex(LIVCAIXA(), folders);
    if (!cai)
        return refuseInUse();
    if (!openSharedWithIndex(HISTORIC(), folders) || !openBackup(folders, *cai))
        return refuseInUse();
    table::select("cai");
    return true;
}

bool openBookAndBackup(const Folders& folders)
{
    table::closeAll();
    table::WorkArea* cai = table::use(tableFile(LIVCAIXA(), folders, ".DBF"), "cai", table::OpenMode::Shared);
    if (!cai || !openBackup(folders, *cai)) {
        table::closeAll();
        return false;
    }
    cai->ordSetFocus(0);
    table::select("cai");
    return true;
}

text::Decimal signedAmount(const table::WorkArea& area)
{
    const std::string type = area.get("TIPOMOV").bytes();
    const text::Decimal amount = area.get("VALORMO").decimal().rounded(2);
    if (type == "E")
        return amount;
    if (type == "S")
        return -amount;
    return {};
}

bool isCarriedEntry(const table::WorkArea& area)
{
    return area.get("HISTOR2").bytes().starts_with(kCarriedMark);
}

void copyEntry(const table::WorkArea& from, table::WorkArea& to)
{
    for (std::string_view field : kEntryFields)
        to.put(field, from.get(field));
}

EntryValues entryValues(const table::WorkArea& area)
{
    EntryValues entry;
    for (std::size_t i = 0; i < kEntryFields.size(); ++i)
        entry[i] = area.get(kEntryFields[i]);
    return entry;
}

bool holdsEntry(const table::WorkArea& area, const EntryValues& entry)
{
    for (std::size_t i = 0; i < kEntryFields.size(); ++i)
        if (!(area.get(kEntryFields[i]) == entry[i]))
            return false;
    return true;
}

QString describeEntry(const table::WorkArea& area)
{
    return text::formatDate(area.get("DATAMOV").date()) + u' '
           + text::fromWindows1252(area.get("TIPOMOV").bytes()) + u' '
           + text::Picture(u"@E 999,999,999,999,999.99").formatNumber(area.get("VALORMO").decimal()).trimmed()
           + u' ' + text::fromWindows1252(area.get("HISTOR1").bytes()).trimmed();
}

std::uint32_t countUpTo(table::WorkArea& area, const text::Date& until)
{
    std::uint32_t count = 0;
    for (area.goTop(); !area.eof() && !(area.get("DATAMOV").date() > until); area.skip())
        ++count;
    return count;
}

bool appendCarriedEntry(table::WorkArea& cai, const text::Date& date, const text::Decimal& balance)
{
    if (!cai.append())
        return false;
    cai.put("DATAMOV", table::Value(date));
    cai.put("TIPOMOV", table::Value(balance > text::Decimal() ? "E" : "S"));
    cai.put("VALORMO", table::Value(balance.isNegative() ? -balance : balance));
    cai.put("CODIHIS", table::Value("001"));
    cai.put("HISTOR1", table::Value("SALDO DO PERIODO ANTERIOR"));
    cai.put("HISTOR2", table::Value(std::string(kCarriedMark)));
    cai.commit();
    return true;
}

} // namespace vz::data
