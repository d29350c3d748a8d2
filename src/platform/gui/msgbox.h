#pragma once
// Message boxes over the active window. Without a title of their own they
// carry the kit's default titles. Scripted by BoxScript in tests.
#include <QString>

namespace vz::gui {

void MSGINFO(const QString& text, const QString& title = {});  // "Information"
void MSGALERT(const QString& text, const QString& title = {}); // "Alert"
void MSGSTOP(const QString& text, const QString& title = {});  // "Stop"
// True only when the operator answers Yes. Untitled: "Select an option".
bool MSGYESNO(const QString& text, const QString& title = {});

} // namespace vz::gui
