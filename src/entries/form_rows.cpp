/*
 * Places one labelled date row on a register form: a label note starting at column 5, then an
 * Arial CorGet bound to the caller's date and parented to the form's dialog.
 */
#include "entries/form_rows.h"

#include <QFont>

namespace vz::entries {

session::CorGet* addDateRow(registers::RegisterForm& form, const QString& label, const QString& name, int row,
                          int column, int width, text::Date& date)
{
    form.addNote(label, row, 5, column - 5);
    auto* get = new session::CorGet(&form.dialog(), name, gui::bindGet(date));
    get->setFont(QFont(QStringLiteral("Arial")));
    registers::place(*get, row, column, width, 10);
    return get;
}

} // namespace vz::entries
