#pragma once
// The character converter: accented letters of the DOS code page in the
// history texts of the book and in the names of the history texts become
// plain letters, and every text it changes is stored in capitals.
#include <array>
#include <string_view>
#include <utility>

namespace vz::data {

// The 43 pairs (byte, replacement), in the order they are applied.
const std::array<std::pair<char, char>, 43>& conversionPairs();

// One pair on the field `tcam` of the current record of the selected work
// area, at most three times: each replaces the first occurrence, locks the
// record (a refused lock ends it), stores the value in capitals and unlocks.
void TROCA(std::string_view tcam, char tch1, char tch2);

// The three passes of the converter on the open `cai` and `his`: HISTOR1,
// HISTOR2, then NOMEHIS, every visible record in order 1, every pair.
void convertCharacters();

// Opens `cai` and `his` shared in areas 1 and 2 (whatever an earlier run or
// feature left open there). False, all tables closed, when one is held
// exclusively elsewhere.
bool openConverterTables();

} // namespace vz::data
