#include "registers/company_register.h"

#include "data/company_password.h"
#include "platform/gui/msgbox.h"
#include "platform/table/workarea.h"
#include "platform/text/codepage.h"
#include "registers/company_lookup.h"
#include "registers/list_reports.h"
#include "registers/register_form.h"
#include "registers/register_records.h"
#include "registers/register_screen.h"
#include "session/texts.h"

namespace vz::registers {

namespace {

// A placeholder no keyboard types into a field, so an unchanged field can
// never be mistaken for a typed password.
const QString kPlaceholder(data::passwordWidth, QChar(0xA4));

// The form's working copies of the company's fields.
struct Company {
    QString number = QString(2, QLatin1Char(' '));
    QString name = QString(50, QLatin1Char(' '));
    QString address = QString(40, QLatin1Char(' '));
    QString district = QString(40, QLatin1Char(' '));
    QString postcode = QString(8, QLatin1Char(' '));
    QString city = QString(20, QLatin1Char(' '));
    QString state; // none chosen
    QString taxNumber = QString(14, QLatin1Char(' '));
    QString stateRegistration = QString(9, QLatin1Char(' '));
    QString activity = QString(7, QLatin1Char(' '));
    QString password = QString(data::passwordWidth, QLatin1Char(' '));
};

Company currentCompany()
{
    const RegisterDef& def = companyRegister();
    Company company;
    company.number = fieldText(def, "NUMREMP");
    company.name = fieldText(def, "RASOEMP");
    company.address = fieldText(def, "END1EMP");
    company.district = fieldText(def, "BAI1EMP");
    company.postcode = fieldText(def, "CEP1EMP");
    company.city = fieldText(def, "MUN1EMP");
    company.state = fieldText(def, "SIU1EMP");
    if (!TUF().contains(company.state))
        company.state.clear();
    company.taxNumber = fieldText(def, "CGC1EMP");
    company.stateRegistration = fieldText(def, "INE1EMP");
    company.activity = fieldText(def, "CAE_EMP");
    company.password = passwordPlaceholder(fieldText(def, "SENHAEM"));
    return company;
}

// The fields the forms write, the password apart.
FieldValues valuesOf(const Company& company)
{
    return {{"RASOEMP", company.name},      {"BAI1EMP", company.district}, {"END1EMP", company.address},
            {"CEP1EMP", company.postcode},  {"MUN1EMP", company.city},     {"SIU1EMP", company.state},
            {"CAE_EMP", company.activity},  {"INE1EMP", company.stateRegistration},
            {"CGC1EMP", company.taxNumber}};
}

// The include and alter form: the rows after the number.
void addEditedRows(RegisterForm& form, Company& company)
{
    form.addGet(QStringLiteral("Razão"), 20, 160, company.name, QStringLiteral("@!"));
    form.addGet(QStringLiteral("Endereço"), 30, 140, company.address, QStringLiteral("@!"));
    form.addGet(QStringLiteral("Bairro"), 40, 140, company.district, QStringLiteral("@!"));
    form.addGet(QStringLiteral("Cep"), 50, 40, company.postcode, QStringLiteral("@R 99999-999"));
    form.addGet(QStringLiteral("Cidade"), 60, 140, company.city, QStringLiteral("@!"));
    form.addChoice(QStringLiteral("Uf"), 70, 50, company.state, TUF());
    // 55 units in the form: the whole number shows in 59.
    form.addGet(QStringLiteral("Cnpj N°"), 83, 59, company.taxNumber, QStringLiteral("@R 99.999.999/9999-99"));
    form.addGet(QStringLiteral("Inscrição Estadual"), 93, 50, company.stateRegistration, QStringLiteral("@!"));
    form.addGet(QStringLiteral("Cae"), 103, 60, company.activity);
    form.addGet(QStringLiteral("Senha de Acesso"), 113, 60, company.password, QStringLiteral("@!"))->setPassword(true);
}

RegisterForm companyForm(const QString& title)
{
    return RegisterForm(title, 450, 300, 3, 2, 125, 220, 10, 55);
}

} // namespace

const RegisterDef& companyRegister()
{
    static const RegisterDef def = [] {
        LookupDef fields = companyLookup();
        fields.orderNames = {QStringLiteral("Nº Empresa"), QStringLiteral("Nome")};
        fields.codePrompt = QStringLiteral("Digite o Nº da Empresa");
        fields.codeMiss = QStringLiteral("O Nº da Empresa não foi encontrado !!!");
        return RegisterDef{data::SEMPRE06(), fields};
    }();
    return def;
}

const QStringList& TUF()
{
    static const QStringList states{"PB", "PE", "SP", "DF", "RJ", "GO", "RN", "MG", "ES", "PR", "CE", "BA", "SC", "PI",
                                    "AM", "RS", "SE", "AL", "AC", "MA", "MT", "PA", "RO", "RR", "MS", "TO", "EX"};
    return states;
}

QString passwordPlaceholder(const QString& stored)
{
    return stored.trimmed().isEmpty() ? QString(data::passwordWidth, QLatin1Char(' ')) : kPlaceholder;
}

std::optional<QString> passwordToStore(const QString& edited)
{
    // Typing over part of the placeholder leaves some of its characters: they
    // are no part of a password. Only placeholder left (all or part of it):
    // the password was not retyped and stays.
    QString typed = edited;
    typed.remove(kPlaceholder.front());
    if (typed.size() != edited.size() && typed.trimmed().isEmpty())
        return std::nullopt;
    return text::fromWindows1252(data::protect(text::toWindows1252(typed)));
}

void CAIXAEMP1INC()
{
    const RegisterDef& def = companyRegister();
    const std::uint32_t previous = selectRegister(def.fields).recNo();
    Company company;
    CodeReservation reservation;
    RegisterForm form = companyForm(QStringLiteral("Cadastro de Empresas - Incluir"));
    form.addNewCode(QStringLiteral("Número"), 10, 11, def, company.number, reservation); // 10 in the form
    addEditedRows(form, company);
    const bool ok = form.runOkCancel(130, 60, 120);
    FieldValues values = valuesOf(company);
    values.emplace_back("SENHAEM", passwordToStore(company.password).value_or(QString()));
    endInclude(def, ok, reservation, values, previous);
}

void CAIXAEMP1ALT()
{
    const RegisterDef& def = companyRegister();
    if (!onRecord(def))
        return;
    const std::uint32_t previous = selectRegister(def.fields).recNo();
    Company company = currentCompany();
    RegisterForm form = companyForm(QStringLiteral("Cadastro de Empresas - Alterar"));
    form.addShown(QStringLiteral("Nº Empresa"), 10, 10, company.number, true);
    addEditedRows(form, company);
    if (!form.runOkCancel(130, 60, 120)) {
        selectRegister(def.fields).goTo(previous);
        return;
    }
    FieldValues values = valuesOf(company);
    if (const auto password = passwordToStore(company.password))
        values.emplace_back("SENHAEM", *password);
    alterRecord(def, previous, values);
}

void CAIXAEMP1VIS()
{
    const RegisterDef& def = companyRegister();
    if (!onRecord(def))
        return;
    const Company company = currentCompany();
    RegisterForm form(QStringLiteral("Cadastro de Empresas - Visualizar"), 450, 280, 3, 2, 110, 220, 10, 55);
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("Número"), company.number},
        {QStringLiteral("Razão"), company.name},
        {QStringLiteral("Endereço"), company.address},
        {QStringLiteral("Bairro"), company.district},
        {QStringLiteral("Cep"), company.postcode},
        {QStringLiteral("Cidade"), company.city},
        {QStringLiteral("Uf"), fieldText(def, "SIU1EMP")},
        {QStringLiteral("Cnpj N°"), company.taxNumber},
        {QStringLiteral("Inscrição Estadual"), company.stateRegistration},
        {QStringLiteral("Cae"), company.activity},
    };
    int row = 10;
    for (const auto& [label, value] : rows) {
        form.addShown(label, row, 160, value, true);
        row += 10;
    }
    form.runExit(115, 80);
}

void CAIXAEMP1EXC()
{
    const RegisterDef& def = companyRegister();
    if (!onRecord(def) || !gui::MSGYESNO(QStringLiteral("Deseja excluir este registro ?"), session::kConfirmation))
        return;
    if (!deleteCurrent(def))
        selectRegister(def.fields).goTop();
}

void CAIXAEMP1()
{
    const RegisterDef& def = companyRegister();
    runRegisterScreen(def, ScreenSpec{
                               .title = QStringLiteral("Dudud de Empresas"),
                               .columns = {{QStringLiteral("Nº Empresa"), 60, "NUMREMP"},
                                           {QStringLiteral("Nome"), 320, "RASOEMP"}},
                               .reportCaption = QStringLiteral("Relá&torios"),
                               .reportToolTip = QStringLiteral("Relátorios do Dudud"),
                               .exitCaption = QStringLiteral("Sai&r"),
                               .orderBoxRow = 165,
                               .searchStart = SearchStart::FirstRecord,
                               .include = CAIXAEMP1INC,
                               .alter = CAIXAEMP1ALT,
                               .remove = CAIXAEMP1EXC,
                               .view = CAIXAEMP1VIS,
                               .report = CAIXAEMP1REL,
                           });
}

} // namespace vz::registers
