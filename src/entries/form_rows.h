#pragma once
// The labelled date field that the entry form and the filter dialog share.
#include "registers/register_form.h"
#include "platform/text/date.h"

namespace vz::entries {

// A label at the form's label column and a date field (CorGet, Arial) at `column`.
session::CorGet* addDateRow(registers::RegisterForm& form, const QString& label, const QString& name, int row,
                          int column, int width, text::Date& date);

} // namespace vz::entries
