#include "reports/caixarte_pages.h"

#include "platform/print/dosprn.h"
#include "platform/print/page_text.h"
#include "platform/print/printer_object.h"
#include "platform/table/workarea.h"
#include "platform/text/codepage.h"
#include "platform/text/date_text.h"

#include <vector>

namespace vz::reports {

namespace {

struct TermLine {
    int row;
    int column;
    QString text;
};

// A number in three positions at the least, filled on the left with zeros or
// blanks (the closing page number); a book past page 999 takes more.
QString threeWide(int n, bool zeros)
{
    return QString::number(n).rightJustified(3, zeros ? QLatin1Char('0') : QLatin1Char(' '));
}

QString field(const table::WorkArea& emp, std::string_view name)
{
    return print::storedPageText(emp.get(name).bytes());
}

enum class Term { Opening, Closing };

// Every line of one term page; the object path spells a few lines its own way.
std::vector<TermLine> termLines(const table::WorkArea& emp, const TermValues& v, Term term, bool objectPath)
{
    const bool closing = term == Term::Closing;
    const QString pages = threeWide(v.lastPage, true);
    const QString place = field(emp, "MUN1EMP").trimmed() + QStringLiteral(" - ") + field(emp, "SIU1EMP");
    const QString title = closing ? QStringLiteral("                     T E R M O   D E   E N C E R R A M E N T O")
                                  : QStringLiteral("                     T E R M O   D E   A B E R T U R A");
    QString orderLine = QStringLiteral("                             Nr. de Ordem:");
    QString contains = QStringLiteral("          Contem este livro ") + pages
                       + (closing ? QStringLiteral(",folhas  numeradas  eletronicamente  por ")
                                  : QStringLiteral(",folhas numeradas  eletronicamente  por "));
    QString sequence = QStringLiteral("processamento de dados seguidamente do Nr.001 ao Nr.") + pages
                       + (closing ? QStringLiteral("  e servira para ") : QStringLiteral(" e servira para "));
    QString registration = closing ? QStringLiteral("I.ESTADUAL Nr.") : QStringLiteral("I.Estadual Nr.");
    int titleRow = 10;
    if (objectPath) {
        titleRow = 9;
        orderLine = closing ? QStringLiteral("                                         Nº de Ordem:")
                            : QStringLiteral("                             Nº de Ordem:");
        registration = closing ? QStringLiteral("I.ESTADUAL Nr:") : QStringLiteral("I.ESTADUAL Nr.");
        if (!closing) {
            contains = QStringLiteral("          Contem este livro") + pages
                       + QStringLiteral(",folhas  numeradas  eletronicamente  por ");
            sequence = QStringLiteral("processamento de dados seguidamente do Nr. 001 ao Nr.") + pages
                       + QStringLiteral("e servira para ");
        }
    }
    const QString pageLine = closing ? QStringLiteral("Pagina:") + threeWide(v.lastPage, false)
                                     : QStringLiteral("Pagina:001");
    const QString dated = closing ? place + QStringLiteral(" - ") + text::formatDate(v.closing)
                                  : place + QStringLiteral(" ") + text::formatDate(v.opening);
    return {
        {2, 65, pageLine},
        {6, 5, QStringLiteral("                 LIVRO DUDUD(Lei No.8.981/95 Art.45 par.un.)")},
        {8, 5, orderLine + threeWide(v.order, true)},
        {titleRow, 5, title},
        {12, 5, contains},
        {14, 5, sequence},
        {16, 5, QStringLiteral("o lancamento dos pagamentos e recebimentos do contribuinte abaixo:")},
        {18, 5, field(emp, "RASOEMP")},
        {20, 5, field(emp, "END1EMP")},
        {22, 5, field(emp, "BAI1EMP")},
        {24, 5, place},
        {26, 5, QStringLiteral("CNPJ Nr.") + field(emp, "CGC1EMP")},
        {28, 5, registration + field(emp, "INE1EMP")},
        {31, 5, QStringLiteral("         * Este sistema de livro caixa nao permite a emissao ")},
        {32, 5, QStringLiteral("           de lancamento sem o previo registro")},
        {38, 37, dated},
        {45, 5, QStringLiteral("------------------------------------   ------------------------------------")},
        {46, 5, QStringLiteral("    Assinatura do contabilista             Assinatura do contribuinte ")},
        {47, 5, QStringLiteral("    habilitado e numero do CRC             ou seu representante legal")},
    };
}

// Calls `page` with the lines of each term page of the company, in order.
template <typename Page>
void forEachTermPage(table::WorkArea& emp, const QString& number, const TermValues& values, bool objectPath,
                     Page page)
{
    emp.ordSetFocus(1);
    const std::string key = text::toWindows1252(number);
    for (emp.seek(table::Value(key)); !emp.eof() && emp.get("NUMREMP").bytes() == key; emp.skip()) {
        page(termLines(emp, values, Term::Opening, objectPath));
        page(termLines(emp, values, Term::Closing, objectPath));
    }
}

} // namespace

void writeTerms(print::TDosPrn& prn, table::WorkArea& emp, const QString& number, const TermValues& values)
{
    // Each page's first line, on row 2, ends the page before.
    forEachTermPage(emp, number, values, false, [&prn](const std::vector<TermLine>& lines) {
        for (const TermLine& line : lines)
            prn.Say(line.row, line.column, line.text);
    });
}

void drawTerms(print::TPrinter& prn, table::WorkArea& emp, const QString& number, const TermValues& values)
{
    bool begun = false;
    forEachTermPage(emp, number, values, true, [&](const std::vector<TermLine>& lines) {
        if (begun)
            prn.PAGEEND();
        prn.PAGEBEGIN();
        begun = true;
        for (const TermLine& line : lines)
            prn.CharSay(line.row, line.column, line.text);
    });
    if (begun)
        prn.PAGEEND();
}

} // namespace vz::reports
