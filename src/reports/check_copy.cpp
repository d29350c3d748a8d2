#include "reports/check_copy.h"

#include "platform/table/engine.h"
#include "reports/balance_columns.h"
#include "session/sessao.h"

namespace vz::reports {
namespace {

constexpr int kOrderDateType = 2;

const QString kBoxRule = QStringLiteral("+----------+--------+-----------------------------------------------------------+----------------+----------------+----------------+");
const QString kBoxHeads = QStringLiteral("|   DATA   |SEQUENC.|                  H I S T O R I C O                        |     ENTRADA    |      SAIDA     |     SALDO      |");
const QString kSaldoAnteriorIn = QStringLiteral("|                                                                 SALDO ANTERIOR|");
const QString kTransporte = QStringLiteral("|                                                                     TRANSPORTE|");
const QString kRule = QStringLiteral("+-------------------------------------------------------------------------------+----------------+----------------+----------------+");
const QString kATransportar = QStringLiteral("|                                                                  A TRANSPORTAR|");
const QString kSubTotal = QStringLiteral("|                                                              S U B - T O T A L|");
const QString kSaldoAtual = QStringLiteral("|                                                           S A L D O  A T U A L|");
const QString kTotais = QStringLiteral("|                                                                    T O T A I S|");
const QString kFillers = QStringLiteral("###############");

const QString kBar = QStringLiteral("|");
const QString k13 = QStringLiteral("@E 99,999,999.99");
const QString k14 = QStringLiteral("@E 999,999,999.99");

// A carried line: its label from column 0, the three sums, bars at 97, 114 and 131.
Block sumsLine(int row, const QString& title)
{
    return {label(row, 0, title),   sum(row, 83, BlockText::Entries, k13), label(row, 97, kBar),
            sum(row, 100, BlockText::Exits, k13), label(row, 114, kBar), sum(row, 118, BlockText::Balance, k13),
            label(row, 131, kBar)};
}

// A total line: its label from column 0, the two sums, fillers under the balance.
Block totalsLine(int row, const QString& title, BlockText entries, BlockText exits)
{
    return {label(row, 0, title),  sum(row, 83, entries, k13), label(row, 97, kBar), sum(row, 100, exits, k13),
            label(row, 114, kBar), label(row, 116, kFillers),  label(row, 131, kBar)};
}

TextBook checkCopyText()
{
    const text::Picture p13(k13);
    const text::Picture p14(k14);
    return {
        .row4 = {},
        .columnBox = {label(0, 0, kBoxRule), label(1, 0, kBoxHeads), label(2, 0, kBoxRule)},
        // The first page (begun before the first entry) opens with the opening balance.
        .carriedIn = {CarryIn::SumsOrBalance, joined({sumsLine(0, kTransporte), {label(1, 0, kRule)}}),
                      joined({sumsLine(0, kSaldoAnteriorIn), {label(1, 0, kRule)}})},
        .entry = {{{EntryWhen::Always, 0, EntryText::Bar},
                   {EntryWhen::Always, 1, EntryText::Date},
                   {EntryWhen::Always, 11, EntryText::Bar},
                   {EntryWhen::Always, 12, EntryText::Sequence},
                   {EntryWhen::Always, 20, EntryText::Bar},
                   {EntryWhen::Always, 21, EntryText::HistoryName},
                   {EntryWhen::Histor1, 51, EntryText::Histor1, 29},
                   {EntryWhen::Always, 80, EntryText::Bar},
                   {EntryWhen::TwoRows, 97, EntryText::Bar},
                   {EntryWhen::TwoRows, 114, EntryText::Bar},
                   {EntryWhen::TwoRows, 131, EntryText::Bar}},
                  {{EntryWhen::Always, 0, EntryText::Bar},
                   {EntryWhen::Always, 11, EntryText::Bar},
                   {EntryWhen::Always, 20, EntryText::Bar},
                   {EntryWhen::Always, 21, EntryText::Histor2, 58},
                   {EntryWhen::Always, 80, EntryText::Bar}},
                  balanceBookLastRow(p13, 117, p14)},
        .carriedForward = joined({{label(0, 0, kRule)}, sumsLine(1, kATransportar), {label(2, 0, kRule)}}),
        .endBlock = joined(
            {{label(0, 0, kRule)},
             totalsLine(1, kSubTotal, BlockText::Entries, BlockText::Exits),
             {label(2, 0, kSaldoAtual), label(2, 82, kFillers), label(2, 97, kBar),
              sum(2, 100, BlockText::Balance, k13), label(2, 114, kBar), label(2, 116, kFillers), label(2, 131, kBar)},
             totalsLine(3, kTotais, BlockText::EntriesAndOpening, BlockText::ExitsAndBalance),
             {label(4, 0, kRule)}}),
    };
}

ObjectBook checkCopyObject()
{
    return {
        .fontWidth = checkCopyFontWidth,
        .leftColumn = 1,
        .heads = kBalanceBookHeads,
        .header = {{2, 55, BlockText::Dated, QStringLiteral("Data:")}},
        .periodRow = 4,
        .headsRow = 5,
        .footRow = 59,
        .carryAdvance = 2,
        .endRowBack = 1,
        .carriedIn = {CarryIn::SumsOrBalance,
                      joined({{label(0, 66, QStringLiteral("TRANSPORTE"))}, balanceBookSums(0), {rule(0, 1)}}),
                      joined({{label(0, 66, QStringLiteral("SALDO ANTERIOR"))}, balanceBookSums(0), {rule(0, 1)}})},
        .entry = {2, 14, 22, 53, 23, 87, 103, 119},
        .carriedForward = joined({{rule(0, 1), label(1, 66, QStringLiteral("A TRANSPORTAR"))}, balanceBookSums(1)}),
        .endBlock = joined(
            {{rule(0, 1)},
             balanceBookTotal(1, QStringLiteral("SUB TOTAIS"), sum(1, 87, BlockText::Entries, k14),
                        sum(1, 103, BlockText::Exits, k14)),
             balanceBookTotal(2, QStringLiteral("SALDO ATUAL"), label(2, 87, kFillers), sum(2, 103, BlockText::Balance, k14)),
             balanceBookTotal(3, QStringLiteral("T O T A I S"), sum(3, 87, BlockText::EntriesAndOpening, k14),
                        sum(3, 103, BlockText::ExitsAndBalance, k14)),
             {rule(3, 1)}}),
    };
}

const BookLayout& checkCopyLayout()
{
    static const BookLayout layout{checkCopyText(), checkCopyObject()};
    return layout;
}

} // namespace

int checkCopyFontWidth(int nLogPixelX)
{
    const int NTAM = nLogPixelX > 300 ? 35 : 18;
    session::Sessao::NTAM.set(text::Decimal(NTAM));
    return NTAM;
}

BookState startCheckCopy(const text::Date& DATA1, const text::Date& DATA2)
{
    session::Sessao::CTITULO.set(kCheckCopyTitle);
    BookState state;
    state.DATA1 = DATA1;
    state.DATA2 = DATA2;
    state.TSANT = openingBalance(DATA1);
    state.SALDO = state.TSANT;
    return state;
}

std::optional<QString> writeCheckCopy(BookState& state)
{
    return writeBookText(checkCopyLayout(), state, kOrderDateType);
}

bool drawCheckCopy(print::TPrinter& prn, BookState& state)
{
    const bool drawn = drawBookPages(prn, checkCopyLayout(), state, kOrderDateType);
    table::select("cai")->goTop();
    return drawn;
}

} // namespace vz::reports
