#pragma once
// The period close and restore as the operator runs them: the tables opened
// (a book held elsewhere is told), the dialog of dates, the moves of
// data/period_close.h and data/period_restore.h inside the progress box, the
// closing message and the book's rebuild.
#include "data/table_paths.h"
#include "platform/text/date.h"
#include "platform/text/decimal.h"

#include <cstdint>
#include <optional>

namespace vz::upkeep {

void GERAPER1(); // "&Gerar Periodo"
void RESTPER1(); // "Res&taurar Periodo"

// The moves after Ok, on the tables the dialog's feature opened, inside the
// progress box; what the run returned. A table error that stops them (a full
// disk) leaves the book half moved: before the error goes on to the caller,
// the stopped run is settled in its own progress box and the operator told
// how far it came. When it cannot be settled, the operator is told so and the
// program ends (endProgram), for the next start to settle it.
std::optional<text::Decimal> closeInMeter(const data::Folders& folders, const text::Date& until);
std::optional<std::uint32_t> restoreInMeter(const data::Folders& folders, const text::Date& until);

} // namespace vz::upkeep
