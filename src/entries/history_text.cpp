/*
 * Builds the browse's history column for the current entry from the looked-up history name and the
 * two complement fields, reselecting the book after the lookup.
 */
#include "entries/history_text.h"

#include "entries/book.h"
#include "registers/history_lookup.h"

namespace vz::entries {

QString MOSTHIST()
{
    const table::WorkArea& cai = selectBook();
    const QString histor1 = fieldText(cai, "HISTOR1");
    const QString histor2 = fieldText(cai, "HISTOR2");
    const QString name = registerName(registers::historyLookup(), fieldText(cai, "CODIHIS"));
    selectBook();
    return (name.trimmed() + QLatin1Char(' ') + histor1 + histor2).trimmed();
}

} // namespace vz::entries
