#include "registers/coded_register.h"

#include "platform/gui/msgbox.h"
#include "platform/os/sound.h"
#include "platform/table/workarea.h"
#include "registers/register_form.h"
#include "registers/register_records.h"
#include "registers/register_screen.h"
#include "session/sessao.h"
#include "session/texts.h"

namespace vz::registers {

namespace {

// Layout of the three forms, in layout units (the dialog in pixels).
RegisterForm codedForm(const QString& title)
{
    return RegisterForm(title, 435, 140, 3, 2, 45, 200, 10, 30);
}
constexpr int kCodeRow = 10;
constexpr int kNameRow = 20;
constexpr int kTypeRow = 30;
constexpr int kButtonRow = 50;

// The type box's entry for a stored type: none for anything but "E" and "S".
QString typeEntry(const QString& stored)
{
    const QString letter = stored.trimmed();
    if (letter.isEmpty())
        return {};
    for (const QString& entry : TTIPOMOV())
        if (entry.startsWith(letter))
            return entry;
    return {};
}

FieldValues valuesOf(const CodedRegister& reg, const QString& name, const QString& type)
{
    FieldValues values{{reg.def.fields.nameField, name}};
    if (reg.withType)
        values.emplace_back("TIPOMOV", type.left(1));
    return values;
}

void addTypeBox(RegisterForm& form, QString& type)
{
    form.addChoice(QStringLiteral("Tipo do Movimento"), kTypeRow, 40, type, TTIPOMOV(), 60);
}

} // namespace

const QStringList& TTIPOMOV()
{
    static const QStringList entries{QStringLiteral("Entrada"), QStringLiteral("Saída")};
    return entries;
}

void includeCoded(const CodedRegister& reg)
{
    const RegisterDef& def = reg.def;
    const std::uint32_t previous = selectRegister(def.fields).recNo();
    QString code(def.fields.codeWidth, QLatin1Char(' '));
    QString name(def.fields.nameWidth, QLatin1Char(' '));
    QString type = TTIPOMOV().value(0);
    CodeReservation reservation;
    RegisterForm form = codedForm(reg.includeTitle);
    form.addNewCode(QStringLiteral("Código"), kCodeRow, 22, def, code, reservation);
    form.addNote(QStringLiteral("Tecle [Enter] para gerar o proximo código"), kCodeRow, 60, 100);
    form.addGet(QStringLiteral("Nome"), kNameRow, 161, name, QStringLiteral("@!"));
    if (reg.withType)
        addTypeBox(form, type);
    const bool ok = form.runOkCancel(kButtonRow, 40, 100);
    endInclude(def, ok, reservation, valuesOf(reg, name, type), previous);
}

void alterCoded(const CodedRegister& reg)
{
    const RegisterDef& def = reg.def;
    if (!onRecord(def))
        return;
    const std::uint32_t previous = selectRegister(def.fields).recNo();
    QString name = fieldText(def, def.fields.nameField);
    QString type = reg.withType ? typeEntry(fieldText(def, "TIPOMOV")) : QString();
    RegisterForm form = codedForm(reg.alterTitle);
    form.addShown(QStringLiteral("Código"), kCodeRow, 22, fieldText(def, def.fields.codeField), false);
    form.addGet(QStringLiteral("Nome"), kNameRow, 161, name, QStringLiteral("@!"));
    if (reg.withType)
        addTypeBox(form, type);
    if (form.runOkCancel(kButtonRow, 40, 100)) {
        alterRecord(def, previous, valuesOf(reg, name, type));
        return;
    }
    os::sound::undoTones();
    selectRegister(def.fields).goTo(previous);
}

void viewCoded(const CodedRegister& reg)
{
    const RegisterDef& def = reg.def;
    if (!onRecord(def))
        return;
    RegisterForm form = codedForm(reg.viewTitle);
    form.addShown(QStringLiteral("Código"), kCodeRow, 22, fieldText(def, def.fields.codeField), false);
    form.addShown(QStringLiteral("Nome"), kNameRow, 161, fieldText(def, def.fields.nameField), false);
    if (reg.withType)
        form.addShown(QStringLiteral("Tipo do Movimento"), kTypeRow, 60,
                      fieldText(def, "TIPOMOV").trimmed() == QLatin1String("E") ? QStringLiteral("Entradas")
                                                                                  : QStringLiteral("Saidas"),
                      false);
    form.runExit(kButtonRow, 70);
}

void deleteCoded(const CodedRegister& reg)
{
    if (!onRecord(reg.def))
        return;
    const QString question = session::kDeleteQuestion + session::Sessao::USUARIO.get() +
                             QLatin1Char(' ');
    if (gui::MSGYESNO(question, session::kConfirmation))
        deleteCurrent(reg.def);
}

void screenCoded(const CodedRegister& reg)
{
    std::vector<ScreenColumn> columns{{QStringLiteral("Codigo"), 50, reg.def.fields.codeField},
                                      {QStringLiteral("Nome"), 300, reg.def.fields.nameField}};
    if (reg.withType)
        columns.push_back({QStringLiteral("Tipo"), 60, "TIPOMOV"});
    runRegisterScreen(reg.def, ScreenSpec{
                                   .title = reg.screenTitle,
                                   .columns = columns,
                                   .reportCaption = QStringLiteral("&Relátorios"),
                                   .reportToolTip = QStringLiteral("Relátorios"),
                                   .exitCaption = QStringLiteral("&Sair"),
                                   .orderBoxRow = 167,
                                   .searchStart = SearchStart::CurrentRecord,
                                   .include = [&reg] { includeCoded(reg); },
                                   .alter = [&reg] { alterCoded(reg); },
                                   .remove = [&reg] { deleteCoded(reg); },
                                   .view = [&reg] { viewCoded(reg); },
                                   .report = reg.report,
                               });
}

} // namespace vz::registers
