#pragma once
// The input box (MSGGET): a title, a prompt, the variable edited in place and a
// bitmap, with "&Ok" and "&Cancel". True on Ok, with the edit in the variable;
// false on Cancel, the variable untouched. Scripted by BoxScript (the answer's
// text is what the operator typed).
#include "platform/text/date.h"

#include <QString>

namespace vz::gui {

bool MSGGET(const QString& title, const QString& prompt, QString& value, const QString& bitmap = {});
bool MSGGET(const QString& title, const QString& prompt, text::Date& value, const QString& bitmap = {});

} // namespace vz::gui
