#pragma once
// One cash entry's values and writes, apart from its form: the include and
// alter buffers, the append of an include pass, the alter of the record the
// form opened, the delete of the entry under the cursor and what the view
// shows. Each write locks its record first with one attempt; a refused lock
// writes nothing and says nothing.
#include "platform/text/date.h"
#include "platform/text/decimal.h"
#include "registers/coded_register.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace vz::table {
class WorkArea;
}

namespace vz::entries {

inline const QString kEntrada = QStringLiteral("Entrada");
inline const QString kSaida = QStringLiteral("Saída");

// The type list of the form, shared with the history register.
using registers::TTIPOMOV;

// The form's buffers, one per field of the entry.
struct EntryValues {
    text::Date datamov;
    QString codihis;
    QString codicon;
    QString tipomov; // an item of TTIPOMOV
    QString histor1;
    QString histor2;
    text::Decimal valormo;
};

// Include's first pass: today's date, blank codes and texts, "Entrada", 0.
EntryValues includeValues(const text::Date& today);
// What every further pass starts with: the values kept, the amount 0.
void startNextPass(EntryValues& values);
// Alter's buffers from the current entry of the book; an unknown type opens as "Saída".
EntryValues alterValues(const table::WorkArea& cai);

// The stored type: the first letter of the chosen item ("E" or "S").
std::string typeLetter(const QString& tipomov);

// Whether the book has an entry under its cursor (not at its end).
bool hasCurrentEntry(const table::WorkArea& cai);

// Include's Ok: a new record with the seven fields, committed and current.
// False, nothing written anywhere, when the append is refused.
bool appendEntry(const EntryValues& values);

// Alter's Ok: the values go into record `recno` (the one the form opened),
// under its lock, committed. False, nothing written, when the lock is refused
// or the record is gone.
bool alterEntry(std::uint32_t recno, const EntryValues& values);

// Delete's Yes: the entry under the cursor, locked and marked deleted, with
// the confirm tones. A refused lock deletes nothing and goes to the first
// entry; without an entry under the cursor nothing happens. True when deleted.
bool deleteCurrentEntry();

// The view's texts of the current entry, the names looked up in his and con
// (order 1, left on the records found; blank when a code is missing).
struct EntryView {
    QString date;
    QString codihis;
    QString historyName;
    QString histor1;
    QString histor2;
    QString type;
    QString amount; // "@E 9,999,999.99"
    QString codicon;
    QString accountName;
};
// std::nullopt when no entry is under the cursor.
std::optional<EntryView> viewCurrentEntry();

} // namespace vz::entries
