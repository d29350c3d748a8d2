#include "registers/register_form.h"

#include "platform/gui/btnbmp.h"
#include "platform/gui/group.h"
#include "registers/lookup.h"

#include <QFont>

#include <algorithm>

namespace vz::registers {

namespace {

// The forms' buttons: 50 by 17 layout units.
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 17;
// Every field is 9 units high.
constexpr int kFieldHeight = 9;

QFont labelFont() { return QFont(QStringLiteral("Times New Roman")); }

QFont fieldFont(bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(bold);
    return font;
}

// A text is never cut: like the kit's labels, it takes the width it needs.
void fitText(QWidget& say)
{
    say.resize(std::max(say.width(), say.sizeHint().width()), say.height());
}

} // namespace

void place(QWidget& widget, int row, int column, int width, int height)
{
    widget.setGeometry(column * kUnit, row * kUnit, width * kUnit, height * kUnit);
}

RegisterForm::RegisterForm(const QString& title, int width, int height, int groupTop, int groupLeft,
                           int groupBottom, int groupRight, int labelColumn, int fieldColumn)
    : dialog_(title, width, height), labelColumn_(labelColumn), fieldColumn_(fieldColumn)
{
    auto* frame = new gui::TGroup(&dialog_, QString(), QStringLiteral("grupo"));
    place(*frame, groupTop, groupLeft, groupRight - groupLeft, groupBottom - groupTop);
    frame->lower();
}

void RegisterForm::addLabel(const QString& label, int row)
{
    auto* say = new gui::TSay(&dialog_, QStringLiteral("rotulo ") + label, label);
    say->setFont(labelFont());
    place(*say, row, labelColumn_, fieldColumn_ - labelColumn_, kFieldHeight);
    fitText(*say);
}

session::CorGet* RegisterForm::addGet(const QString& label, int row, int width, QString& variable,
                                    const QString& picture)
{
    addLabel(label, row);
    auto* get = new session::CorGet(&dialog_, label, gui::bindGet(variable), picture);
    get->setFont(fieldFont());
    place(*get, row, fieldColumn_, width, kFieldHeight);
    return get;
}

session::CorGet* RegisterForm::addNewCode(const QString& label, int row, int width, const RegisterDef& def,
                                        QString& code, CodeReservation& reservation)
{
    session::CorGet* get = addGet(label, row, width, code, QString(def.fields.codeWidth, QLatin1Char('9')));
    get->setWhen([&reservation] { return reservation.outcome != CodeOutcome::Reserved; });
    get->setValid([&def, &code, &reservation, get] {
        const bool passed = validateNewCode(def, code, reservation);
        get->Refresh();
        return passed;
    });
    return get;
}

gui::TComboBox* RegisterForm::addChoice(const QString& label, int row, int width, QString& variable,
                                        const QStringList& items, int column)
{
    addLabel(label, row);
    auto* box = new gui::TComboBox(&dialog_, label, gui::bindVar(variable), items);
    box->setFont(fieldFont());
    place(*box, row, column < 0 ? fieldColumn_ : column, width, kFieldHeight);
    return box;
}

gui::TSay* RegisterForm::addShown(const QString& label, int row, int width, const QString& value, bool bold)
{
    addLabel(label, row);
    auto* say = new gui::TSay(&dialog_, label, value);
    say->setFont(fieldFont(bold));
    place(*say, row, fieldColumn_, width, kFieldHeight);
    return say;
}

void RegisterForm::addNote(const QString& text, int row, int column, int width)
{
    auto* say = new gui::TSay(&dialog_, text, text);
    say->setFont(labelFont());
    place(*say, row, column, width, kFieldHeight);
    fitText(*say);
}

bool RegisterForm::runOkCancel(int row, int okColumn, int cancelColumn)
{
    bool saved = false;
    auto* ok = new gui::TSButton(&dialog_, QStringLiteral("&Ok"), dataFolderFile(QStringLiteral("ok.bmp")), [this, &saved] {
        saved = true;
        dialog_.End(true);
    });
    auto* cancel = new gui::TSButton(&dialog_, QStringLiteral("&Cancela"), dataFolderFile(QStringLiteral("cancela.bmp")),
                                     [this, &saved] {
                                         saved = false;
                                         dialog_.End(false);
                                     });
    cancel->setCancel(true);
    place(*ok, row, okColumn, kButtonWidth, kButtonHeight);
    place(*cancel, row, cancelColumn, kButtonWidth, kButtonHeight);
    dialog_.Activate();
    return saved;
}

void RegisterForm::runExit(int row, int column)
{
    auto* exit = new gui::TSButton(&dialog_, QStringLiteral("&Sair"), dataFolderFile(QStringLiteral("Saida.bmp")),
                                   [this] { dialog_.End(true); });
    place(*exit, row, column, kButtonWidth, kButtonHeight);
    dialog_.Activate();
}

} // namespace vz::registers
