/*
 * Builds the small cash book: 30 rows coded A01..A30, each filled by fillRow with a date and type
 * derived from its number, every fifth deleted, and then the four tags.
 */
#include "cash_book_helper.h"

#include "dbf_test_helper.h"
#include "platform/table/engine.h"

#include <cstdio>

namespace vz::table::test {

const std::vector<TagSpec>& bookTags()
{
    static const std::vector<TagSpec> tags = {
        {"livcai1", "datamov"}, {"livcai2", "dtos(datamov)+tipomov"}, {"livcai3", "codihis"}, {"livcai4", "codicon"}};
    return tags;
}

std::string rowCode(char kind, std::uint32_t n)
{
    char text[8];
    // Keeps two digits: ('R', 7) gives "R07" and ('A', 130) gives "A30".
    std::snprintf(text, sizeof text, "%c%02u", kind, n % 100);
    return text;
}

void fillRow(WorkArea& area, const std::string& code, std::uint32_t n)
{
    area.put("CODICON", Value(code));
    area.put("CODIHIS", Value(code));
    // Month 1..12 and day 1..28 keep every date valid; n=13 gives 2021-02-14.
    area.put("DATAMOV", Value(*Date::fromYmd(2021, 1 + static_cast<int>(n % 12), 1 + static_cast<int>(n % 28))));
    // Odd n gives "E", even n gives "S".
    area.put("TIPOMOV", Value(n % 2 ? "E" : "S"));
}

void makeBook(const std::filesystem::path& table)
{
    create(table, vz::test::cashBookFields());
    WorkArea* area = use(table, {}, OpenMode::Exclusive);
    for (std::uint32_t n = 1; n <= kBookRows; ++n) {
        area->append();
        fillRow(*area, rowCode('A', n), n);
        if (n % 5 == 0)
            area->deleteRecord();
    }
    area->ordCreate({}, bookTags());
    // The files are closed before BookRounds copies them.
    closeAll();
}

std::filesystem::path bookIndex(const std::filesystem::path& table)
{
    return std::filesystem::path(table).replace_extension(".CDX");
}

} // namespace vz::table::test
