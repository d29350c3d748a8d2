/*
 * Builds the benchmarks' cash-book tables in a data folder and points the session at company 01.
 * makeTable creates each table from its definition, fills it through the callback under the
 * exclusive alias FILL, builds all of its tags in one call after the rows are in, and then closes
 * everything. makeBookTables therefore leaves every table closed. enterBookCompany only sets the
 * working folder and the session's company, so callers open the tables they need afterwards.
 */
#include "book_tables.h"

#include "data/table_defs.h"
#include "platform/table/engine.h"
#include "session/sessao.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vz::bench {

namespace {

namespace fs = std::filesystem;
using table::Value;

// Creates a table of a definition with its tags; `fill` appends its rows.
template <class Fill>
void makeTable(const fs::path& folder, const data::TableDef& def, Fill fill)
{
    // The file is named after the definition, so HISTORIC's definition gives "HISTORIC.DBF" in the
    // folder passed in.
    const fs::path dbf = folder / (def.name + ".DBF");
    table::create(dbf, def.fields);
    table::WorkArea* area = table::use(dbf, "FILL", table::OpenMode::Exclusive);
    fill(*area);
    // Every tag is collected first and created in a single ordCreate call once all rows are
    // present.
    std::vector<table::TagSpec> tags;
    for (const auto& tag : def.tags)
        tags.push_back({tag.name, tag.key});
    area->ordCreate({}, tags);
    table::closeAll();
}

} // namespace

void makeBookTables(const fs::path& dataFolder)
{
    fs::create_directories(dataFolder / "EMP01");
    // Closes any area left open by earlier code before the FILL alias is reused.
    table::closeAll();
    table::setDeletedHidden(true);
    makeTable(dataFolder, data::SEMPRE06(), [](table::WorkArea& area) {
        area.append();
        area.put("NUMREMP", Value("01"));
        area.put("RASOEMP", Value("EMPRESA DEMONSTRACAO"));
        area.put("PAGINAS", Value(table::Decimal(12)));
    });
    makeTable(dataFolder, data::HISTORIC(), [](table::WorkArea& area) {
        // Codes 1 to 39 give "001" to "039"; the four-byte buffer holds three digits and the
        // terminator.
        for (int code = 1; code < 40; ++code) {
            char text[4];
            std::snprintf(text, sizeof text, "%03d", code);
            area.append();
            area.put("CODIHIS", Value(text));
            area.put("NOMEHIS", Value("HISTORICO " + std::string(text)));
        }
    });
    makeTable(dataFolder, data::CONTAS(), [](table::WorkArea& area) {
        area.append();
        area.put("CODICON", Value("001"));
        area.put("NOMECON", Value("CONTAS DIVERSAS"));
    });
    makeTable(dataFolder / "EMP01", data::LIVCAIXA(), [](table::WorkArea& area) {
        const auto first = table::Date::fromYmd(2014, 1, 1).value();
        for (int i = 0; i < kBookEntries; ++i) {
            char code[4];
            // 1 + i % 40 cycles through "001" to "040", so every fortieth entry names a history
            // code that has no row in HISTORIC.
            std::snprintf(code, sizeof code, "%03d", 1 + i % 40);
            area.append();
            // Days are scattered over 0 to 1099 after 2014-01-01, not in entry order; for i = 1,
            // 7919 % 1100 = 219.
            area.put("DATAMOV", Value(first.addDays((i * 7919) % 1100)));
            // Multiples of 97 become "X" before the test for 3, so i = 0 and i = 97 are "X", and i
            // = 3 is "S".
            area.put("TIPOMOV", Value(i % 97 == 0 ? "X" : i % 3 == 0 ? "S" : "E"));
            // The long long factor keeps i * 104729 from overflowing int. Cents run from 1 to
            // 10,000,000; for i = 1 this is 104,730 cents, or 1,047.30.
            area.put("VALORMO", Value(table::Decimal::fromCents(1 + (i * 104729LL) % 10'000'000)));
            area.put("CODIHIS", Value(code));
            area.put("CODICON", Value("001"));
            area.put("HISTOR1", Value("LANCAMENTO " + std::to_string(i)));
            if (i % 10 == 0)
                area.put("HISTOR2", Value("COMPLEMENTO DO LANCAMENTO " + std::to_string(i)));
        }
    });
}

void enterBookCompany(const std::filesystem::path& dataFolder)
{
    std::filesystem::current_path(dataFolder);
    session::Sessao::reset();
    session::Sessao::VNUMREMP.set(QStringLiteral("01"));
    // The company name is padded with spaces to 50 characters.
    session::Sessao::VRASOEMP.set(QStringLiteral("EMPRESA DEMONSTRACAO").leftJustified(50));
}

} // namespace vz::bench
