#include "registers/register_codes.h"

#include "platform/gui/msgbox.h"
#include "platform/os/sound.h"
#include "platform/table/engine.h"
#include "platform/table/reservation_lock.h"
#include "platform/text/codepage.h"
#include "registers/field_text.h"
#include "session/funcoes.h"
#include "session/texts.h"

namespace vz::registers {

namespace {

QString codeOf(const table::WorkArea& area, const RegisterDef& def)
{
    return text::fromWindows1252(area.get(def.fields.codeField).bytes());
}

// The highest possible code of the width: "99", "999".
QString lastCode(int width) { return QString(width, QLatin1Char('9')); }

} // namespace

QString nextCode(const RegisterDef& def, const QString& typed)
{
    const int width = def.fields.codeWidth;
    if (!typed.trimmed().isEmpty())
        return zeroFilled(typed, width);
    table::WorkArea& area = selectRegister(def.fields);
    area.ordSetFocus(1);
    area.goBottom();
    const QString highest = area.eof() ? QString() : zeroFilled(codeOf(area, def), width);
    if (highest.isEmpty())
        return zeroFilled(QStringLiteral("1"), width);
    if (highest == lastCode(width))
        return {};
    return zeroFilled(QString::number(highest.toInt() + 1), width);
}

CodeReservation reserveCode(const RegisterDef& def, const QString& typed)
{
    table::WorkArea& area = selectRegister(def.fields);
    CodeReservation result;
    {
        const table::ReservationLock lock(area.path());
        if (!lock.held())
            return result;
        result.code = nextCode(def, typed);
        if (result.code.isEmpty()) {
            result.outcome = CodeOutcome::Full;
            return result;
        }
        area.ordSetFocus(1);
        if (area.seek(characterValue(result.code))) {
            result.outcome = CodeOutcome::Exists;
            return result;
        }
        if (!area.append())
            return result;
        area.put(def.fields.codeField, characterValue(result.code));
        area.commit();
    }
    // The append's record lock outlives the reservation lock: the record is
    // this station's until the form completes or cancels it.
    result.outcome = CodeOutcome::Reserved;
    result.recno = area.recNo();
    return result;
}

bool validateNewCode(const RegisterDef& def, QString& code, CodeReservation& reservation)
{
    const CodeReservation attempt = reserveCode(def, code);
    if (!attempt.code.isEmpty())
        code = attempt.code;
    switch (attempt.outcome) {
    case CodeOutcome::Reserved:
        reservation = attempt;
        return true;
    case CodeOutcome::Exists:
        gui::MSGALERT(QStringLiteral("Atenção codigo já existe !!!"), session::kInformation);
        return false;
    case CodeOutcome::Full:
        gui::MSGALERT(QStringLiteral("Atenção, o último código já foi usado, digite um código livre !!!"),
                      session::kInformation);
        return false;
    case CodeOutcome::Busy:
        gui::MSGALERT(QStringLiteral("Atenção, cadastro em uso por outra estação, tente novamente !!!"),
                      session::kInformation);
        return false;
    }
    return false;
}

ReleaseOutcome releaseCode(const RegisterDef& def, const CodeReservation& reservation)
{
    table::WorkArea& area = selectRegister(def.fields);
    area.ordSetFocus(1);
    area.goTo(reservation.recno);
    if (area.eof() || area.deleted() || codeOf(area, def) != reservation.code)
        return ReleaseOutcome::NotFound;
    if (!session::TRAVAREG())
        return ReleaseOutcome::LockRefused;
    area.deleteRecord();
    area.commit();
    os::sound::undoTones();
    return ReleaseOutcome::Released;
}

} // namespace vz::registers
