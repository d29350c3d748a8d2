#include "entries/entry_form.h"

#include "entries/book.h"
#include "entries/entry_save.h"
#include "entries/form_rows.h"
#include "registers/code_field.h"
#include "platform/gui/browse.h"
#include "platform/gui/layout_units.h"
#include "platform/gui/msgbox.h"
#include "platform/table/workarea.h"
#include "session/sessao.h"
#include "session/texts.h"

#include <QFont>

namespace vz::entries {

namespace {

using session::Sessao;

const QString kFormTitle = QStringLiteral("Movimento do Livro Dudud");
const QString kAppendRefused = QStringLiteral(
    "O lançamento não foi gravado: o livro está bloqueado por outra estação. Tente novamente.");

void startOperation(const table::WorkArea& cai)
{
    Sessao::LSAVE.set(false);
    Sessao::NREC.set(text::Decimal(cai.recNo()));
}

// The include and alter form over the buffers; true when Ok closed it.
bool runEntryForm(const QString& title, bool include, EntryValues& v, QString& vnomehis, QString& vnomecon)
{
    registers::RegisterForm form(title, 509, 219, 3, 2, 85, 245, 5, 55);
    session::CorGet* date = addDateRow(form, QStringLiteral("Data do Movimento"), QStringLiteral("ODATAMOV"), 10, 55, gui::kDateFieldUnits,
                                     v.datamov);
    if (include)
        date->setValid([&v] { return !v.datamov.isEmpty(); });
    else
        date->setFont([] { QFont bold(QStringLiteral("Arial")); bold.setBold(true); return bold; }());
    registers::addCodeRow(form, {QStringLiteral("Código do Histórico"), QStringLiteral("OCODIHIS"), QStringLiteral("ONOMEHIS"), 20,
                      95, true},
               registers::historyLookups(), v.codihis, vnomehis);
    form.addGet(QStringLiteral("Histórico"), 30, 92, v.histor1, QStringLiteral("@!"))->setObjectName("OHISTOR1");
    form.addGet(QStringLiteral("Complementar"), 40, 182, v.histor2, QStringLiteral("@!"))->setObjectName("OHISTOR2");
    gui::TComboBox* type = form.addChoice(QStringLiteral("Tipo do Movimento"), 50, 40, v.tipomov, TTIPOMOV());
    type->setObjectName(QStringLiteral("OTIPOMOV"));
    type->setFont(QFont(QStringLiteral("Times New Roman")));

    form.addNote(QStringLiteral("Valor Lançamento"), 63, 5, 50);
    auto* amount = new session::CorGet(&form.dialog(), QStringLiteral("OVALORMO"), gui::bindGet(v.valormo),
                                     QStringLiteral("@E 999,999.99"), [&v] { return !v.valormo.isZero(); });
    amount->setFont(QFont(QStringLiteral("Arial")));
    registers::place(*amount, 63, 55, 35, 9);

    registers::addCodeRow(form, {QStringLiteral("Código Contas"), QStringLiteral("OCODICON"), QStringLiteral("ONOMECON"), 75, 85,
                      true},
               registers::accountLookups(), v.codicon, vnomecon);
    return form.runOkCancel(90, 60, 120);
}

// A value of the view: a plain text in bold Arial.
void addViewValue(registers::RegisterForm& form, const QString& name, int row, int column, int width,
                  const QString& value)
{
    auto* say = new gui::TSay(&form.dialog(), name, value);
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    say->setFont(bold);
    registers::place(*say, row, column, width, 9);
}

void addViewRow(registers::RegisterForm& form, const QString& label, int row, int column, int width,
                const QString& value)
{
    form.addNote(label, row, 5, 55);
    addViewValue(form, label, row, column, width, value);
}

} // namespace

void CONSUCAI1INC(gui::TXBrowse& browse)
{
    const std::uint32_t previous = selectBook().recNo();
    startOperation(selectBook());
    gui::setConfirm(false);
    EntryValues values = includeValues(today());
    QString vnomecon;
    bool retry = false; // a refused append keeps the pass's values for another Ok
    for (;;) {
        Sessao::LSAVE.set(false);
        if (!retry)
            startNextPass(values);
        QString vnomehis(40, QLatin1Char(' '));
        if (!runEntryForm(kFormTitle + QStringLiteral(" - Incluir"), true, values, vnomehis, vnomecon))
            break;
        Sessao::LSAVE.set(true);
        retry = !appendEntry(values);
        if (retry)
            gui::MSGINFO(kAppendRefused, session::kInformation);
        else
            browse.Refresh();
    }
    selectBook().goTo(previous);
    browse.Refresh();
}

void CONSUCAI1ALT(gui::TXBrowse& browse)
{
    table::WorkArea& cai = selectBook();
    startOperation(cai);
    if (!hasCurrentEntry(cai))
        return;
    const std::uint32_t opened = cai.recNo();
    EntryValues values = alterValues(cai);
    QString vnomehis;
    QString vnomecon;
    if (!runEntryForm(kFormTitle + QStringLiteral(" - Alterar"), false, values, vnomehis, vnomecon)) {
        browse.Refresh();
        return;
    }
    Sessao::LSAVE.set(true);
    if (alterEntry(opened, values))
        browse.Refresh();
}

void CONSUCAI1VIS(gui::TXBrowse& browse)
{
    const std::optional<EntryView> view = viewCurrentEntry();
    if (!view)
        return;
    registers::RegisterForm form(kFormTitle + QStringLiteral(" - Visualizar"), 609, 219, 3, 2, 85, 300, 5, 65);
    addViewRow(form, QStringLiteral("Data do Movimento"), 10, 65, 33, view->date);
    addViewRow(form, QStringLiteral("Código do Histórico"), 20, 65, 30, view->codihis);
    addViewValue(form, QStringLiteral("ONOMEHIS"), 20, 85, 130, view->historyName);
    addViewRow(form, QStringLiteral("Histórico"), 30, 65, 200, view->histor1);
    addViewRow(form, QStringLiteral("Complementar"), 40, 65, 200, view->histor2);
    addViewRow(form, QStringLiteral("Tipo do Movimento"), 50, 65, 50, view->type);
    addViewRow(form, QStringLiteral("Valor Lançamento"), 63, 60, 35, view->amount);
    addViewRow(form, QStringLiteral("Código Conta"), 75, 65, 30, view->codicon);
    addViewValue(form, QStringLiteral("ONOMECON"), 75, 85, 130, view->accountName);
    form.runExit(90, 110);
    browse.Refresh();
}

void CONSUCAI1EXC(gui::TXBrowse& browse)
{
    if (!hasCurrentEntry(selectBook()))
        return;
    const QString question =
        session::kDeleteQuestion + Sessao::USUARIO.get() + QLatin1Char(' ');
    if (!gui::MSGYESNO(question, session::kConfirmation)) {
        browse.Refresh();
        return;
    }
    if (deleteCurrentEntry())
        browse.Refresh();
}

} // namespace vz::entries
