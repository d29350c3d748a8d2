#include "registers/code_field.h"

#include "platform/gui/btnbmp.h"
#include "platform/gui/say.h"
#include "registers/account_lookup.h"
#include "registers/history_lookup.h"
#include "registers/lookup_dialog.h"

#include <QFont>

namespace vz::registers {

namespace {

constexpr int kFieldHeight = 9;
constexpr int kMagnifierColumn = 70;

} // namespace

RegisterLookups historyLookups() { return {CHECKHIS, PESQHIS}; }
RegisterLookups accountLookups() { return {CHECKCON, PESQCON}; }

CodeLookupControls addCodeLookup(session::CorGet& get, const QString& nameName, const RegisterLookups& lookups,
                                 bool emptyOpensList, QString& code, QString& name)
{
    QWidget* dialog = get.parentWidget();
    auto* shown = new gui::TSay(dialog, nameName, [&name] { return name; });
    shown->setFont(QFont(QStringLiteral("Arial")));

    const LookupCaller caller{gui::bindVar(code), gui::bindVar(name), &get, shown, {}};
    auto* magnifier = magnifierButton(dialog, QStringLiteral("lupa ") + get.objectName(),
                                      [caller, list = lookups.list] { list(true, caller); });

    get.setValid([caller, lookups, &code, emptyOpensList] {
        if (!code.trimmed().isEmpty())
            return lookups.check(caller);
        return emptyOpensList ? lookups.list(true, caller) : true;
    });
    return {shown, magnifier};
}

void addCodeRow(RegisterForm& form, const CodeRow& layout, const RegisterLookups& lookups, QString& code,
                QString& name)
{
    session::CorGet* get = form.addGet(layout.label, layout.row, 15, code, QStringLiteral("999"));
    get->setObjectName(layout.codeName);
    const CodeLookupControls controls =
        addCodeLookup(*get, layout.nameName, lookups, layout.emptyOpensList, code, name);
    place(*controls.name, layout.row, layout.nameColumn, 130, kFieldHeight);
    controls.name->setFitsText(true); // a long name widens the form rather than being cut
    place(*controls.magnifier, layout.row, kMagnifierColumn, 10, kFieldHeight);
}

} // namespace vz::registers
