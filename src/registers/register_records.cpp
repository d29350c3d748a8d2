#include "registers/register_records.h"

#include "data/session_folders.h"
#include "data/shared_table.h"
#include "platform/os/sound.h"
#include "platform/table/engine.h"
#include "registers/field_text.h"
#include "session/funcoes.h"

namespace vz::registers {

namespace {

// Positions the register on a record and locks it; false when the record is
// gone (deleted here or by another station) or its lock is refused.
bool lockRecord(table::WorkArea& area, std::uint32_t recno)
{
    area.goTo(recno);
    if (area.eof() || area.deleted())
        return false;
    // Under the lock the record is read again: a delete made elsewhere since
    // shows only now.
    return session::TRAVAREG() && !area.deleted();
}

void write(table::WorkArea& area, const FieldValues& values)
{
    for (const auto& [field, text] : values)
        area.put(field, characterValue(text));
}

} // namespace

QString fieldText(const RegisterDef& def, std::string_view field)
{
    return fieldText(selectRegister(def.fields), field);
}

bool openRegister(const RegisterDef& def)
{
    table::closeAll();
    table::setExclusive(false);
    table::select(1);
    table::WorkArea* area = data::openSharedWithIndex(def.table, data::sessionFolders());
    if (!area) {
        table::closeAll();
        return false;
    }
    area->goTop();
    return true;
}

bool completeReservation(const RegisterDef& def, const CodeReservation& reservation, const FieldValues& values)
{
    if (reservation.outcome != CodeOutcome::Reserved)
        return false;
    table::WorkArea& area = selectRegister(def.fields);
    if (!lockRecord(area, reservation.recno) || fieldText(def, def.fields.codeField) != reservation.code)
        return false;
    write(area, values);
    area.commit();
    os::sound::confirmTones();
    return true;
}

void endInclude(const RegisterDef& def, bool ok, const CodeReservation& reservation, const FieldValues& values,
                std::uint32_t previous)
{
    if (ok) {
        completeReservation(def, reservation, values);
        return;
    }
    if (reservation.outcome != CodeOutcome::Reserved)
        return;
    if (releaseCode(def, reservation) != ReleaseOutcome::LockRefused)
        selectRegister(def.fields).goTo(previous);
}

bool alterRecord(const RegisterDef& def, std::uint32_t recno, const FieldValues& values)
{
    table::WorkArea& area = selectRegister(def.fields);
    if (!lockRecord(area, recno))
        return false;
    write(area, values);
    // Committed at once, so other stations read the change without waiting
    // for this station's next lock.
    area.commit();
    os::sound::confirmTones();
    return true;
}

bool deleteCurrent(const RegisterDef& def)
{
    table::WorkArea& area = selectRegister(def.fields);
    if (area.eof() || !session::TRAVAREG())
        return false;
    area.deleteRecord();
    area.commit();
    os::sound::confirmTones();
    area.goTop();
    return true;
}

} // namespace vz::registers
