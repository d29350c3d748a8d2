#include "registers/list_pages.h"

#include "platform/print/dosprn.h"
#include "platform/print/page_text.h"
#include "platform/print/paginator.h"
#include "platform/print/printer_object.h"
#include "platform/table/workarea.h"
#include "platform/text/picture.h"
#include "report_job/report_job.h"
#include "session/sessao.h"

#include <vector>

namespace vz::registers {

using session::Sessao;

namespace {

QString trimmedRight(QString text)
{
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}

QString field(const table::WorkArea& area, std::string_view name) { return print::storedPageText(area.get(name).bytes()); }

QString pageNumber(int page)
{
    static const text::Picture fourWide(u"9999");
    return fourWide.formatNumber(text::Decimal(page));
}

QString dateText(const QDate& date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

// One printed row of a company: its first column's text and, on three rows,
// a second text at column 50.
struct CompanyRow {
    QString left;
    QString right;
};

constexpr int kRightColumn = 50;

// The six rows of a company's data; `objectPath` spells two labels with their accents.
std::vector<CompanyRow> companyRows(const table::WorkArea& emp, bool objectPath)
{
    static const text::Picture postcode(u"@R 99999-999");
    static const text::Picture taxNumber(u"@R 99.999.999/9999-99");
    const QString number = objectPath ? QStringLiteral("Número:") : QStringLiteral("Numero:");
    const QString address = objectPath ? QStringLiteral("Endereço:") : QStringLiteral("Endereco:");
    return {
        {number + field(emp, "NUMREMP") + QStringLiteral(" Razao:") + field(emp, "RASOEMP"), {}},
        {address + field(emp, "END1EMP"), {}},
        {QStringLiteral("Bairro:") + field(emp, "BAI1EMP"),
         QStringLiteral("Cep:") + postcode.formatText(field(emp, "CEP1EMP"))},
        {QStringLiteral("Cidade:") + field(emp, "MUN1EMP"), QStringLiteral("Uf:") + field(emp, "SIU1EMP")},
        {QStringLiteral("Cnpj Nr:") + taxNumber.formatText(field(emp, "CGC1EMP")),
         QStringLiteral("I.Estadual:") + field(emp, "INE1EMP")},
        {QStringLiteral("Cae:") + field(emp, "CAE_EMP"), {}},
    };
}

// The record's code and name as the account and history lists print them.
struct CodedRow {
    QString code;
    QString name;
    QString type;
};

CodedRow codedRow(const table::WorkArea& reg, const CodedList& list)
{
    return {trimmedRight(field(reg, list.codeField)), trimmedRight(field(reg, list.nameField)),
            list.withType ? field(reg, "TIPOMOV") : QString()};
}

constexpr int kTypeColumn = 56;

} // namespace

print::PrinterFont listTitleFont(int ntam) { return {QStringLiteral("Britannic Bold"), 15, ntam + 3}; }
print::PrinterFont listHeadingFont(int ntam) { return {QStringLiteral("Times New Roman"), 10, ntam + 1}; }
print::PrinterFont listBodyFont(int ntam) { return {QStringLiteral("Arial"), 12, ntam}; }

void writeCompanyList(print::TDosPrn& prn, table::WorkArea& companies, const CompanyListHeader& header)
{
    const QString rule(130, QLatin1Char('-'));
    int line = 0;
    print::Paginator pages(line, print::Paginator::kTextStart);
    int page = 0;
    for (companies.goTop(); !companies.eof(); companies.skip()) {
        pages.beforeLine([&] {
            ++page;
            prn.Command(prn.cNormal);
            prn.Say(1, 1, header.firm.left(70));
            prn.Command(prn.cCompress);
            prn.Say(1, 55, QStringLiteral("Pagina:") + pageNumber(page));
            prn.Say(2, 55, QStringLiteral("Data:") + dateText(header.today));
            prn.Say(3, 2, Sessao::TSIS.get());
            prn.Say(4, 2, Sessao::CTITULO.get());
            prn.Say(5, 1, rule);
            return 6;
        });
        for (const CompanyRow& row : companyRows(companies, false)) {
            prn.Say(line, 1, row.left);
            if (!row.right.isEmpty())
                prn.Say(line, kRightColumn, row.right);
            ++line;
        }
        prn.Say(line++, 1, rule);
    }
}

void writeCodedList(print::TDosPrn& prn, table::WorkArea& reg, const CodedList& list)
{
    const QString rule(78, QLatin1Char('-'));
    int line = 0;
    print::Paginator pages(line, print::Paginator::kTextStart);
    int page = 0;
    for (reg.goTop(); !reg.eof(); reg.skip()) {
        pages.beforeLine([&] {
            report_job::CABE_MAT(prn, ++page);
            prn.Say(5, 1, rule);
            prn.Say(6, 1, QStringLiteral("CODIGO DESCRICAO"));
            prn.Say(7, 1, rule);
            return 8;
        });
        const CodedRow row = codedRow(reg, list);
        prn.Say(line, 1, row.code);
        prn.Say(line, 6, row.name);
        if (list.withType)
            prn.Say(line, kTypeColumn, row.type);
        ++line;
    }
    prn.Say(line, 1, rule);
}

namespace {

// The first rows of an object-path page: the title in the title font, the
// page number and the date at column 55, TSIS and CTITULO at column 2.
void drawPageTop(print::TPrinter& prn, int ntam, const QString& title, int page, const QDate& today)
{
    prn.SetFont(listTitleFont(ntam));
    prn.CharSay(1, 2, title);
    prn.SetFont(listHeadingFont(ntam));
    prn.CharSay(1, 55, QStringLiteral("Página:") + pageNumber(page));
    prn.CharSay(2, 55, QStringLiteral("Data:") + dateText(today));
    prn.CharSay(3, 2, Sessao::TSIS.get());
    prn.CharSay(4, 2, Sessao::CTITULO.get());
}

// Ends the page before (none before the first) and begins the next.
void nextPage(print::TPrinter& prn, int page)
{
    if (page > 1)
        prn.PAGEEND();
    prn.PAGEBEGIN();
}

} // namespace

void drawCompanyList(print::TPrinter& prn, int ntam, table::WorkArea& companies, const CompanyListHeader& header)
{
    const QString rule(140, QLatin1Char('_'));
    int line = 0;
    print::Paginator pages(line, print::Paginator::kObjectStart);
    int page = 0;
    for (companies.goTop(); !companies.eof(); companies.skip()) {
        pages.beforeLine([&] {
            nextPage(prn, ++page);
            drawPageTop(prn, ntam, header.firm, page, header.today);
            prn.CharSay(5, 1, rule);
            return 6;
        });
        for (const CompanyRow& row : companyRows(companies, true)) {
            prn.CharSay(line, 1, row.left);
            if (!row.right.isEmpty())
                prn.CharSay(line, kRightColumn, row.right);
            ++line;
        }
        // The sixth row is underlined.
        prn.CharSay(line - 1, 1, rule);
    }
    prn.PAGEEND();
}

void drawCodedList(print::TPrinter& prn, int ntam, table::WorkArea& reg, const CodedList& list,
                   const QString& company, const QDate& today)
{
    // A rule reaches past the right edge: one "_" per pixel of the page's width.
    const QString rule(prn.nHorzRes(), QLatin1Char('_'));
    int line = 0;
    print::Paginator pages(line, print::Paginator::kObjectStart);
    int page = 0;
    for (reg.goTop(); !reg.eof(); reg.skip()) {
        pages.beforeLine([&] {
            nextPage(prn, ++page);
            drawPageTop(prn, ntam, company, page, today);
            prn.CharSay(4, 2, rule);
            prn.CharSay(5, 2, QStringLiteral("Cod       Descrição"));
            if (list.withType)
                prn.CharSay(5, kTypeColumn, QStringLiteral("Tipo"));
            prn.CharSay(5, 2, rule);
            prn.SetFont(listBodyFont(ntam));
            return 6;
        });
        const CodedRow row = codedRow(reg, list);
        prn.CharSay(line, 2, row.code);
        prn.CharSay(line, 7, row.name);
        if (list.withType)
            prn.CharSay(line, kTypeColumn, row.type);
        ++line;
    }
    prn.PAGEEND();
}

} // namespace vz::registers
