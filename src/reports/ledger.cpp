#include "reports/ledger.h"

#include "platform/print/page_text.h"
#include "platform/table/engine.h"
#include "platform/text/codepage.h"
#include "reports/balance_columns.h"
#include "session/sessao.h"

namespace vz::reports {
namespace {

constexpr int kOrderDate = 1;

const QString kSeparatorA = QStringLiteral("+----------+--------+----------------------------------------------------------+----------------+----------------+----------------+");
const QString kSeparatorB = QStringLiteral("+------------------------------------------------------------------------------+----------------+----------------+----------------+");
const QString kHeads = QStringLiteral("|   DATA   |SEQUENC.|                  H I S T O R I C O                       |     ENTRADA    |      SAIDA     |     SALDO      |");
const QString kTransporte = QStringLiteral("|                                                                   TRANSPORTE|");
const QString kATransportar = QStringLiteral("|                                                                 A TRANSPORTAR|");
const QString kSubTotal = QStringLiteral("|                                                           S U B - T O T A L|");
const QString kSaldoAtual = QStringLiteral("|                                                         S A L D O  A T U A L|");

const QString kFillers = QStringLiteral("###############");
const QString kBar = QStringLiteral("|");
const QString k14 = QStringLiteral("@E 999,999,999.99");
const QString k15 = QStringLiteral("@E 9999,999,999.99");

// The code's name in the register of history texts; blanks when it is missing.
QString historyName(const QString& code)
{
    table::WorkArea* his = table::area("his");
    his->ordSetFocus(1);
    if (!his->seek(table::Value(text::toWindows1252(code))))
        return QString(30, QLatin1Char(' '));
    return print::storedPageText(his->get("NOMEHIS").bytes());
}

const QString k14Tight = QStringLiteral("@E999,999,999.99");

// A carried line of the text path: its label from column 1 and the three sums.
Block sumsLine(int row, const QString& title, const QString& entries, const QString& exits, const QString& balance)
{
    return {label(row, 1, title),   sum(row, 83, BlockText::Entries, entries), label(row, 97, kBar),
            sum(row, 100, BlockText::Exits, exits), label(row, 114, kBar), sum(row, 116, BlockText::Balance, balance),
            label(row, 131, kBar)};
}

TextBook ledgerText(const QString& code, const QString& name)
{
    const text::Picture p14(k14);
    const text::Picture p15(k15);
    return {
        .row4 = {label(0, 1, QStringLiteral("Cod:") + code), label(0, 10, name)},
        .columnBox = {label(0, 1, kSeparatorA), label(1, 1, kHeads), label(2, 1, kSeparatorA)},
        .carriedIn = {CarryIn::SumsOrBalance,
                      joined({sumsLine(0, kTransporte, k14Tight, k14Tight, QStringLiteral("@E9999,999,999.99")),
                              {label(1, 1, kSeparatorB)}}),
                      {}},
        .entry = {{{EntryWhen::Always, 1, EntryText::Bar},
                   {EntryWhen::Always, 2, EntryText::Date},
                   {EntryWhen::Always, 12, EntryText::Bar},
                   {EntryWhen::Always, 14, EntryText::Sequence},
                   {EntryWhen::Always, 21, EntryText::Bar},
                   {EntryWhen::Histor1, 22, EntryText::Histor1},
                   {EntryWhen::Histor1, 80, EntryText::Bar},
                   {EntryWhen::TwoRows, 97, EntryText::Bar},
                   {EntryWhen::TwoRows, 114, EntryText::Bar},
                   {EntryWhen::TwoRows, 131, EntryText::Bar}},
                  {{EntryWhen::Always, 1, EntryText::Bar},
                   {EntryWhen::Always, 12, EntryText::Bar},
                   {EntryWhen::Always, 21, EntryText::Bar},
                   {EntryWhen::Always, 22, EntryText::Histor2, 57},
                   {EntryWhen::Always, 80, EntryText::Bar}},
                  balanceBookLastRow(p14, 116, p15)},
        .carriedForward = joined(
            {{label(0, 1, kSeparatorB)}, sumsLine(1, kATransportar, k14Tight, k14, k15), {label(2, 1, kSeparatorB)}}),
        .endBlock = joined({{label(0, 1, kSeparatorB)},
                            {label(1, 1, kSubTotal), sum(1, 83, BlockText::Entries, k14Tight), label(1, 97, kBar),
                             sum(1, 100, BlockText::Exits, k14), label(1, 114, kBar), label(1, 116, kFillers),
                             label(1, 131, kBar)},
                            {label(2, 1, kSaldoAtual), label(2, 82, kFillers), label(2, 97, kBar),
                             sum(2, 99, BlockText::Balance, k15), label(2, 114, kBar), label(2, 116, kFillers),
                             label(2, 131, kBar)},
                            {label(3, 1, kBar), label(3, 69, QStringLiteral("T O T A I S|")),
                             sum(3, 83, BlockText::Entries, k14), label(3, 97, kBar),
                             sum(3, 100, BlockText::ExitsAndBalance, k14), label(3, 114, kBar),
                             label(3, 116, kFillers), label(3, 131, kBar)},
                            {label(4, 1, kSeparatorB)}}),
    };
}

ObjectBook ledgerObject(const QString& code, const QString& name)
{
    return {
        .fontWidth = sessionFontWidth,
        .leftColumn = 1,
        .heads = kBalanceBookHeads,
        .header = {{2, 55, BlockText::Dated, QStringLiteral("Data:")},
                   label(5, 1, QStringLiteral("Cod:") + code),
                   label(5, 10, name)},
        .periodRow = 5,
        .headsRow = 7,
        .footRow = 58,
        .carryAdvance = 3,
        .endRowBack = 0,
        .carriedIn = {CarryIn::SumsOrBalance,
                      joined({{label(0, 66, QStringLiteral("TRANSPORTE"))}, balanceBookSums(0), {rule(0, 1)}}),
                      {}},
        // No history name: it stands in the header.
        .entry = {2, 14, 0, 23, 23, 87, 103, 119},
        .carriedForward = joined({{rule(0, 1), label(0, 66, QStringLiteral("A TRANSPORTAR"))}, balanceBookSums(0)}),
        .endBlock = joined(
            {{rule(0, 1)},
             balanceBookTotal(1, QStringLiteral("SUB TOTAIS"), sum(1, 87, BlockText::Entries, k14),
                        sum(1, 103, BlockText::Exits, k14)),
             balanceBookTotal(2, QStringLiteral("SALDO ATUAL"), label(2, 87, kFillers), sum(2, 103, BlockText::Balance, k14)),
             balanceBookTotal(3, QStringLiteral("T O T A I S"), sum(3, 87, BlockText::Entries, k14),
                        sum(3, 103, BlockText::ExitsAndBalance, k14)),
             {rule(3, 1)}}),
    };
}

// The ledger of a history code: its code and name head every page.
BookLayout ledgerLayout(const QString& code)
{
    const QString name = historyName(code);
    return {ledgerText(code, name), ledgerObject(code, name)};
}

} // namespace

BookState startLedger(const text::Date& DATA1, const text::Date& DATA2)
{
    session::Sessao::CTITULO.set(kLedgerTitle);
    BookState state;
    state.DATA1 = DATA1;
    state.DATA2 = DATA2;
    return state;
}

void selectLedgerEntries(const QString& code)
{
    table::WorkArea* cai = table::select("cai");
    cai->ordSetFocus(kOrderDate);
    const std::string key = text::toWindows1252(code);
    const int codeAt = *cai->fieldPos("CODIHIS");
    cai->setFilter([key, codeAt](const table::WorkArea& area) { return area.get(codeAt).bytes() == key; },
                   "codihis=vcodihis");
    cai->goTop();
}

std::optional<QString> writeLedger(BookState& state, const QString& code)
{
    selectLedgerEntries(code);
    return writeBookText(ledgerLayout(code), state, kOrderDate);
}

bool drawLedger(print::TPrinter& prn, BookState& state, const QString& code)
{
    selectLedgerEntries(code);
    const bool drawn = drawBookPages(prn, ledgerLayout(code), state, kOrderDate);
    table::select("cai")->goTop();
    return drawn;
}

} // namespace vz::reports
