#include "registers/lookup.h"

#include "data/session_folders.h"
#include "data/table_defs.h"
#include "platform/gui/control.h"
#include "platform/gui/msgbox.h"
#include "platform/os/paths.h"
#include "platform/os/sound.h"
#include "platform/table/engine.h"
#include "platform/table/table_error.h"
#include "registers/field_text.h"
#include "session/texts.h"

#include <QWidget>

namespace vz::registers {

namespace {

using session::kInformation;

void redraw(QWidget* control)
{
    if (auto* bound = dynamic_cast<gui::Control*>(control))
        bound->Refresh();
}

} // namespace

QString dataFolderFile(const QString& name)
{
    const QString tmae = QString::fromStdString(data::sessionFolders().tmae);
    return QString::fromStdString(os::resolve(QLatin1Char('\\') + tmae + QLatin1Char('\\') + name).string());
}

bool seekCode(const LookupDef& def, const QString& code)
{
    table::WorkArea& area = selectRegister(def);
    area.ordSetFocus(1);
    return area.seek(characterValue(code));
}

bool checkTypedCode(const LookupDef& def, const LookupCaller& caller)
{
    QString code = caller.code.get();
    if (!code.trimmed().isEmpty()) {
        code = zeroFilled(code, def.codeWidth);
        caller.code.set(code);
    }
    if (seekCode(def, code))
        return true;
    selectRegister(def).goTop();
    return false;
}

bool currentHasPassword(const LookupDef& def)
{
    const table::WorkArea& area = selectRegister(def);
    return !area.eof() && !fieldText(area, def.passwordField, 0).trimmed().isEmpty();
}

QString currentCode(const LookupDef& def)
{
    return fieldText(selectRegister(def), def.codeField, def.codeWidth);
}

QString currentName(const LookupDef& def)
{
    return fieldText(selectRegister(def), def.nameField, def.nameWidth);
}

void takeCurrent(const LookupDef& def, const LookupCaller& caller)
{
    caller.code.set(currentCode(def));
    caller.name.set(currentName(def));
    redraw(caller.codeControl);
    redraw(caller.nameControl);
    if (caller.hasPassword && !def.passwordField.empty())
        caller.hasPassword(currentHasPassword(def));
}

void changeOrder(const LookupDef& def, const QString& orderName)
{
    table::WorkArea& area = selectRegister(def);
    area.ordSetFocus(orderName == def.orderNames.value(1) ? 2 : 1);
    area.goTop();
}

bool findByCode(const LookupDef& def, const QString& input)
{
    table::WorkArea& area = selectRegister(def);
    const std::uint32_t before = area.recNo();
    if (seekCode(def, zeroFilled(input, def.codeWidth))) {
        os::sound::confirmTones();
        return true;
    }
    gui::MSGINFO(def.codeMiss, kInformation);
    area.goTo(before);
    return false;
}

bool findByName(const LookupDef& def, const QString& input)
{
    table::WorkArea& area = selectRegister(def);
    const std::uint32_t before = area.recNo();
    area.ordSetFocus(2);
    if (area.seek(characterValue(input.trimmed().toUpper()))) {
        os::sound::confirmTones();
        return true;
    }
    gui::MSGINFO(QStringLiteral("Nome não Localizado !!!"), kInformation);
    area.goTo(before);
    return false;
}

QString nameOfEntryCode(const LookupDef& def, const LookupCaller& caller)
{
    const std::string& book = data::LIVCAIXA().alias;
    const table::WorkArea* entries = table::area(book);
    if (!entries)
        throw table::TableError(table::TableError::Kind::Usage, "lookup: no cash book open under the alias " + book);
    seekCode(def, fieldText(*entries, def.codeField, def.codeWidth));
    const QString name = currentName(def);
    caller.name.set(name);
    table::select(book);
    return name;
}

} // namespace vz::registers
