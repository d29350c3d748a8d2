#pragma once
// The entry functions of the terms and the two summaries, which the ribbon
// calls: the dialog, the checks and messages, the progress box and the
// previews around each report's pages.
namespace vz::reports {

// The opening and closing terms (" Termos ").
void CAIXARTE1();
// The summary by history text (" R&esumo Dudud Histórico ").
void CAIXARES1();
// The summary by account (" Resu&mo Dudud Contas ").
void RESUCON1();

} // namespace vz::reports
