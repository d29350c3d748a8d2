#include "data/period_tables.h"

#include "data/indexa.h"
#include "data/shared_table.h"
#include "data/table_defs.h"
#include "platform/gui/msgbox.h"
#include "platform/os/paths.h"
#include "platform/table/engine.h"

#include <array>

namespace vz::data {

namespace {

// The fields of an entry in the order the close and the restore copy them.
constexpr std::array<std::string_view, 7> kEntryFields{"DATAMOV", "TIPOMOV", "VALORMO", "CODIHIS",
                                                        "HISTOR1", "HISTOR2", "CODICON"};

bool refuseInUse()
{
    gui::MSGINFO(kInUseExclusive, kInformationTitle);
    table::closeAll();
    return false;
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
    if (!openSharedWithIndex(HISTORIC(), folders))
        return refuseInUse();
    const std::filesystem::path backup = bkpcaixaFile(folders);
    if (!std::filesystem::exists(backup))
        cai->copyStructure(backup);
    table::WorkArea* bkp = table::use(backup, "bkp", table::OpenMode::Exclusive);
    if (!bkp)
        return refuseInUse();
    bkp->ordSetFocus(0);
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

bool sameEntry(const table::WorkArea& a, const table::WorkArea& b)
{
    for (std::string_view field : kEntryFields)
        if (!(a.get(field) == b.get(field)))
            return false;
    return true;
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

void INDEXAR2()
{
    table::closeAll();
    if (SEL_EXCLEMP()) {
        APAGACDXEMP();
        INDEXAREMP();
    }
    table::closeAll();
}

} // namespace vz::data
