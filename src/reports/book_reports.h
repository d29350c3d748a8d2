#pragma once
// The entry functions of the book reports that the ribbon and the movement
// screen call: the dialog, the checks and messages, the progress box and the
// previews around each report's work.
namespace vz::reports {

// The official cash book ("&Oficial").
void CAIXAROF1();
// The check copy ("&Conferência").
void CAIXARCO1();

} // namespace vz::reports
