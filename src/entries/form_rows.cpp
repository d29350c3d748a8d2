#include "entries/form_rows.h"

#include "platform/gui/btnbmp.h"
#include "registers/lookup_dialog.h"
#include "platform/gui/say.h"
#include "registers/consucon.h"
#include "registers/consuhis.h"

#include <QFont>

namespace vz::entries {

namespace {

constexpr int kFieldHeight = 9;
constexpr int kMagnifierColumn = 70;

} // namespace

RegisterLookups historyLookups() { return {registers::CHECKHIS, registers::PESQHIS}; }
RegisterLookups accountLookups() { return {registers::CHECKCON, registers::PESQCON}; }

shell::CorGet* addDateRow(registers::RegisterForm& form, const QString& label, const QString& name, int row,
                          int column, int width, text::Date& date)
{
    form.addNote(label, row, 5, column - 5);
    auto* get = new shell::CorGet(&form.dialog(), name, gui::bindGet(date));
    get->setFont(QFont(QStringLiteral("Arial")));
    registers::place(*get, row, column, width, 10);
    return get;
}

void addCodeRow(registers::RegisterForm& form, const CodeRow& layout, const RegisterLookups& lookups, QString& code,
                QString& name)
{
    shell::CorGet* get = form.addGet(layout.label, layout.row, 15, code, QStringLiteral("999"));
    get->setObjectName(layout.codeName);
    auto* shown = new gui::TSay(&form.dialog(), layout.nameName, [&name] { return name; });
    shown->setFont(QFont(QStringLiteral("Arial")));
    registers::place(*shown, layout.row, layout.nameColumn, 130, kFieldHeight);
    shown->setFitsText(true); // a long name widens the form rather than being cut

    const registers::LookupCaller caller{gui::bindVar(code), gui::bindVar(name), get, shown, {}};
    auto* magnifier = registers::magnifierButton(&form.dialog(), QStringLiteral("lupa ") + layout.codeName,
                                                 [caller, list = lookups.list] { list(true, caller); });
    registers::place(*magnifier, layout.row, kMagnifierColumn, 10, kFieldHeight);

    get->setValid([caller, lookups, &code, emptyOpensList = layout.emptyOpensList] {
        if (!code.trimmed().isEmpty())
            return lookups.check(caller);
        return emptyOpensList ? lookups.list(true, caller) : true;
    });
}

} // namespace vz::entries
