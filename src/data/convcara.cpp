/*
 * Replaces the bytes listed in conversionPairs in three text fields of the cai and his tables,
 * storing each changed value in capitals. convertCharacters calls convertField once per field.
 * convertField selects the area and walks its records in order 1, running TROCA for every pair on
 * each record. TROCA acts on the selected area, so the select must come first, and
 * openConverterTables must have opened both aliases before.
 */
#include "data/convcara.h"

#include "data/session_folders.h"
#include "data/shared_table.h"
#include "data/table_defs.h"
#include "platform/table/engine.h"
#include "platform/text/ascii_case.h"
#include "session/funcoes.h"

#include <string>

namespace vz::data {

namespace {

void convertField(table::WorkArea& area, std::string_view field)
{
    table::select(area.number());
    area.ordSetFocus(1);
    for (area.goTop(); !area.eof(); area.skip())
        for (const auto& [from, to] : conversionPairs())
            TROCA(field, from, to);
}

} // namespace

const std::array<std::pair<char, char>, 43>& conversionPairs()
{
    static const std::array<std::pair<char, char>, 43> pairs{{
        {'\xC7', 'A'}, {'\x8E', 'A'}, {'\xE5', 'O'}, {'\xB5', 'A'}, {'\x90', 'E'}, {'\xD6', 'I'}, {'\xE0', 'O'},
        {'\xE9', 'U'}, {'\xB6', 'A'}, {'\xD2', 'E'}, {'\xD7', 'I'}, {'\xE2', 'O'}, {'\xEA', 'U'}, {'\xB7', 'A'},
        {'\xD4', 'E'}, {'\xDE', 'I'}, {'\xE3', 'O'}, {'\xEB', 'U'}, {'\xA7', '.'}, {'\xA6', '.'}, {'\x80', 'C'},
        {'\x84', 'a'}, {'\xC6', 'a'}, {'\xE4', 'o'}, {'\xA0', 'a'}, {'\x82', 'e'}, {'\xA1', 'i'}, {'\xA2', 'o'},
        {'\xA3', 'u'}, {'\x83', 'a'}, {'\x88', 'e'}, {'\x8C', 'i'}, {'\x93', 'o'}, {'\x96', 'u'}, {'\x85', 'a'},
        {'\x8A', 'e'}, {'\x8D', 'i'}, {'\x95', 'o'}, {'\x97', 'u'}, {'\x87', 'c'}, {'\xC3', 'A'}, {'\x81', 'u'},
        {'\x9A', 'U'},
    }};
    return pairs;
}

void TROCA(std::string_view tcam, char tch1, char tch2)
{
    table::WorkArea* area = table::current();
    for (int repetition = 0; repetition < 3; ++repetition) {
        std::string value = area->get(tcam).bytes();
        const std::size_t at = value.find(tch1);
        // continue, not break: a round that finds nothing reads the same value again, so the later
        // rounds find nothing either.
        if (at == std::string::npos)
            continue;
        value[at] = tch2;
        if (!session::TRAVAREG())
            return;
        // The whole value is stored in capitals, not only the replaced byte, then committed and
        // unlocked before the next round reads it again.
        area->put(tcam, table::Value(text::upperAscii(value)));
        area->commit();
        area->unlock();
    }
}

void convertCharacters()
{
    table::WorkArea& cai = *table::area("cai");
    table::WorkArea& his = *table::area("his");
    convertField(cai, "HISTOR1");
    convertField(cai, "HISTOR2");
    convertField(his, "NOMEHIS");
}

bool openConverterTables()
{
    table::setExclusive(false);
    const Folders folders = sessionFolders();
    // Areas 1 and 2, whatever an earlier run or feature left open.
    int area = 0;
    for (const TableDef* def : {&LIVCAIXA(), &HISTORIC()}) {
        // ++area numbers the tables in list order, so LIVCAIXA opens in area 1 and HISTORIC in
        // area 2.
        if (!openSharedInArea(tableFile(*def, folders, ".DBF"), def->alias, ++area)) {
            // A failure closes every table, including one already opened in area 1.
            table::closeAll();
            return false;
        }
    }
    return true;
}

} // namespace vz::data
