/*
 * Makes a company's cash book through the program's own start-up path, then lets tests append
 * entries, read one back or count records. Each of these opens the book under its own alias and
 * closes that alias before returning. The constructor must run first: it creates the registers and
 * reorganizes company EMP01, which leaves LIVCAIXA and its index in place.
 */
#include "book_helper.h"

#include "data/criadbf1.h"
#include "data/indexa.h"
#include "platform/table/engine.h"
#include "platform/table/memvars.h"
#include "support/shared_registers.h"

#include <stdexcept>

namespace vz::entries::test {

namespace {

// The same pair goes to creation, the reorganize and tableFile; the second name matches the TEMP
// value the constructor sets.
data::Folders companyFolders() { return {"DUDUD", "EMP01"}; }

} // namespace

CompanyBook::CompanyBook()
{
    table::memvars::set("TEMP", table::Value("EMP01"));
    registers::test::SilentProgress progress;
    int counter = 1;
    // Creation must report Done and the reorganize must succeed; either failing throws, so no test
    // runs on a half-made book.
    if (data::CRIA_ARQ1(progress, companyFolders(), counter).outcome != data::CheckOutcome::Done ||
        !data::REORGANIZ2(progress, companyFolders()))
        throw std::runtime_error("the cash book could not be made");
    // Exclusive mode is turned off before closing so the later shared opens of the tests can open
    // the book.
    table::setExclusive(false);
    table::closeAll();
}

std::filesystem::path CompanyBook::bookPath() { return data::tableFile(data::LIVCAIXA(), companyFolders(), ".DBF"); }

void CompanyBook::addEntries(const std::vector<Entry>& entries)
{
    table::WorkArea* area = table::use(bookPath(), "ADDING", table::OpenMode::Shared);
    if (!area)
        throw std::runtime_error("cannot open the cash book");
    // The index is attached before appending so each new record's keys reach LIVCAIXA.CDX as well
    // as the table.
    area->ordListAdd(data::tableFile(data::LIVCAIXA(), companyFolders(), ".CDX"));
    for (const Entry& e : entries) {
        if (!area->append())
            throw std::runtime_error("cannot append to the cash book");
        area->put("DATAMOV", table::Value(day(e.date)));
        area->put("TIPOMOV", table::Value(e.type));
        // Cents become the decimal field, so 1050 is stored as 10.50.
        area->put("VALORMO", table::Value(text::Decimal::fromCents(e.cents)));
        area->put("CODIHIS", table::Value(e.codihis));
        area->put("CODICON", table::Value(e.codicon));
        area->put("HISTOR1", table::Value(e.histor1));
        area->put("HISTOR2", table::Value(e.histor2));
        area->commit();
    }
    table::closeArea("ADDING");
}

Entry CompanyBook::stored(std::uint32_t recno)
{
    table::WorkArea* area = table::use(bookPath(), "READING", table::OpenMode::Shared);
    area->goTo(recno);
    const auto text = [area](const char* field) {
        std::string bytes = area->get(field).bytes();
        // Trailing blanks of the fixed-width field are cut. An all-blank field gives npos + 1,
        // which is 0, leaving the text empty.
        bytes.erase(bytes.find_last_not_of(' ') + 1);
        return bytes;
    };
    // The date returns as its yyyymmdd text, and the amount returns as cents.
    Entry e{area->get("DATAMOV").date().dtos(), text("TIPOMOV"),  area->get("VALORMO").decimal().cents(),
            text("CODIHIS"),                     text("CODICON"), text("HISTOR1"),
            text("HISTOR2")};
    table::closeArea("READING");
    return e;
}

std::uint32_t CompanyBook::recordCount()
{
    table::WorkArea* area = table::use(bookPath(), "COUNTING", table::OpenMode::Shared);
    const std::uint32_t count = area->lastRec();
    table::closeArea("COUNTING");
    return count;
}

// fromDtos's result is unwrapped with value(), so the text must be a date.
text::Date day(const std::string& dtos) { return text::Date::fromDtos(dtos).value(); }

} // namespace vz::entries::test
