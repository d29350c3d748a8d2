#pragma once
// The code rule of the registers' include forms: a blank code becomes the
// highest code + 1, a typed one is filled with leading zeros; a code in use
// is refused; a free one is reserved at once by appending a record that holds
// only the code, so that every station sees it taken. A cancel deletes the
// reservation again.
//
// Finding the code free and appending its reservation are one step across
// stations: both happen under the register's reservation lock (a byte-range
// lock of the table file that only this rule takes), so two stations that
// take the same new code at the same moment never both store it.
#include "registers/register_def.h"

#include <QString>

#include <cstdint>

namespace vz::registers {

enum class CodeOutcome {
    Reserved, // appended, committed; the new record is current and locked
    Exists,   // the code is in use; nothing was written
    Full,     // the highest code is the last one of the width: no next code
    Busy,     // another station kept the reservation lock, or refused the append
};

struct CodeReservation {
    CodeOutcome outcome = CodeOutcome::Busy;
    QString code;          // the code tried (zero-filled), also when refused
    std::uint32_t recno = 0; // the reserved record
};

// The code the rule tries: the typed code zero-filled to the width, or, when it
// is blank, the highest code of the register (order 1, deleted records skipped)
// + 1, "1" on an empty register. Empty when the highest code leaves no next one.
QString nextCode(const RegisterDef& def, const QString& typed);

// The whole rule (GERAEMPCOD, GERACONCOD, GERAHISCOD without their boxes).
// Leaves the register selected in order 1.
CodeReservation reserveCode(const RegisterDef& def, const QString& typed);

// The include form's code validation (GERAEMPCOD, GERACONCOD, GERAHISCOD):
// the rule on the code typed in `code`, which then holds the code tried. A
// code in use, a full register or a busy one are told in a box and the
// validation fails (the field keeps the focus); a reserved code passes and
// `reservation` holds it.
bool validateNewCode(const RegisterDef& def, QString& code, CodeReservation& reservation);

enum class ReleaseOutcome {
    Released,    // the reservation was deleted
    NotFound,    // no record holds the code any more
    LockRefused, // another station holds the record: it stays
};

// A cancel's undoing of a reservation: seeks the code in order 1 and deletes
// its record under a record lock, with the undo tones (2000 Hz, 1000 Hz). A
// record of that code other than the reservation (the reservation was deleted
// elsewhere and the code taken again) is left alone: NotFound.
ReleaseOutcome releaseCode(const RegisterDef& def, const CodeReservation& reservation);

} // namespace vz::registers
