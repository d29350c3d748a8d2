#pragma once
// The totals of the movement screen: entries and exits of every entry the
// browse can show, summed exactly as stored, in date order, in one pass.
#include "platform/text/date.h"
#include "platform/text/decimal.h"

namespace vz::entries {

struct Totals {
    text::Decimal entra; // type "E"
    text::Decimal saida; // type "S"
    text::Decimal saldo; // entra - saida
    text::Date vdatamov; // the date of the last entry summed
};

// Selects the book (cai), sets it to order 1 (date) and sums its visible entries (under its
// filter, deleted ones hidden); other types are not summed. An entry with an
// empty date and amount 0 is deleted on the way when its lock is granted.
// Afterwards the book is on its first entry, still in order 1.
Totals totalize();

} // namespace vz::entries
