#pragma once
// The registers' writes, apart from their forms: opening a register for its
// screen, completing a reservation, altering and deleting a record. Every
// write first locks its record with one attempt (TRAVAREG); a refused lock
// writes nothing and says nothing.
#include "registers/register_codes.h"
#include "registers/register_def.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vz::registers {

// Character fields and the texts a form gives them, padded by the table.
using FieldValues = std::vector<std::pair<std::string, QString>>;

// The text of a character field of the register's current record (blank at
// its end), as wide as the field.
QString fieldText(const RegisterDef& def, std::string_view field);

// The screen's start: closes all tables, turns exclusive use off and opens the
// register shared in work area 1 under its alias, in order 1 on its first
// record. False, with all tables closed, when another process holds it
// exclusively.
bool openRegister(const RegisterDef& def);

// The include form's Ok: the values go into the record this form reserved,
// under its lock, and are committed, with the confirm tones. False, nothing
// written, when that record is gone or another station holds its lock.
bool completeReservation(const RegisterDef& def, const CodeReservation& reservation, const FieldValues& values);

// The end of an include form: Ok completes the reservation (an Ok without one
// writes nothing); Cancel or any other close deletes it again and goes back to
// the record `previous`, unless another station holds the reserved record's
// lock, which leaves it where it is.
void endInclude(const RegisterDef& def, bool ok, const CodeReservation& reservation, const FieldValues& values,
                std::uint32_t previous);

// The alter form's Ok on the record it opened: locked, written (never the
// code), committed, confirm tones. False, nothing written, when the lock is
// refused or the record is gone.
bool alterRecord(const RegisterDef& def, std::uint32_t recno, const FieldValues& values);

// The delete of the current record: locked, marked deleted (hidden from then
// on, its code free again), confirm tones, back to the first record. False,
// nothing changed and the record still current, when the lock is refused.
bool deleteCurrent(const RegisterDef& def);

} // namespace vz::registers
