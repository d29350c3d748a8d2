#pragma once
// The entry functions of the book reports that run through a period of
// entries (the official book and the check copy, which the ribbon and the
// movement screen call, and the ledger, which the ribbon calls): the dialog,
// the checks and messages, the progress box and the previews around each
// report's work.
namespace vz::reports {

// The official cash book ("&Oficial").
void CAIXAROF1();
// The check copy ("&Conferência").
void CAIXARCO1();
// The ledger by history text (" Razão Pelo Histórico ").
void CAIXARAZ1();

} // namespace vz::reports
