#pragma once
// The character converter: accented letters of the DOS code page in the
// history texts of the book and in the names of the history texts become
// plain letters, and every text it changes is stored in capitals.
#include <array>
#include <optional>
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

// "Conversor Caracteres": opens the tables in areas 1 and 2 (whatever an
// earlier run or feature left open there) and shows the dialog; after Ok the
// passes run and it returns true, leaving the tables open. std::nullopt after
// Sair (tables closed) or when a table is held exclusively elsewhere.
std::optional<bool> CONVCARA1();

} // namespace vz::data
