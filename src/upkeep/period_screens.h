#pragma once
// The period close and restore as the operator runs them: the tables opened
// (a book held elsewhere is told), the dialog of dates, the moves of
// data/period_close.h and data/period_restore.h inside the progress box, the
// closing message and the book's rebuild.

namespace vz::upkeep {

void GERAPER1(); // "&Gerar Periodo"
void RESTPER1(); // "Res&taurar Periodo"

} // namespace vz::upkeep
