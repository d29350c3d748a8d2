#include "reports/official_book.h"

#include "platform/table/engine.h"
#include "reports/page_counter.h"
#include "session/sessao.h"

namespace vz::reports {
namespace {

constexpr int kOrderDateType = 2;

const QString kBoxRule = QStringLiteral("+----------+--------+---------------------------------------------------------------------------+----------------+----------------+");
const QString kBoxHeads = QStringLiteral("|   DATA   |SEQUENC.|                  H I S T O R I C O                                        |    ENTRADA     |     SAIDA      |");
const QString kTransporte = QStringLiteral("|                                                                                     TRANSPORTE");
const QString kTransporteRule = QStringLiteral("+------------------------------------------------------------------------------+----------------+----------------+----------------+");
const QString kSeparator = QStringLiteral("+-----------------------------------------------------------------------------------------------+----------------+----------------+");
const QString kATransportar = QStringLiteral("|                                                                                  A TRANSPORTAR");
const QString kSoma = QStringLiteral("|                                                                                       S O M A");
const QString kSaldoAnterior = QStringLiteral("|                                                                    S A L D O  A N T E R I O R");
const QString kSaldoAtual = QStringLiteral("|                                                                           S A L D O  A T U A L");
const QString kTotais = QStringLiteral("|                                                                                    T O T A I S");
const QString kFillers = QStringLiteral("###############");
const QString kObjectHeads = QStringLiteral(" DATA    SEQUENC.                    H I S T O R I C O                                                     ENTRADA          SAIDA ");
const QString kObjectFillers = QStringLiteral("#############");

const QString kBar = QStringLiteral("|");
const QString k14 = QStringLiteral("@E 999,999,999.99");
const QString k15 = QStringLiteral("@E 9999,999,999.99");
const QString k15Tight = QStringLiteral("@E9999,999,999.99");

// A line of the two sums: its label from column 1, bars at 97, 114 and 131.
Block sumsLine(int row, const QString& title, BlockText entries, BlockText exits)
{
    return {label(row, 1, title), label(row, 97, kBar),  sum(row, 98, entries, k14),
            label(row, 114, kBar), sum(row, 115, exits, k15), label(row, 131, kBar)};
}

TextBook officialText()
{
    const text::Picture p14(k14);
    return {
        .row4 = {},
        .columnBox = {label(0, 1, kBoxRule), label(1, 1, kBoxHeads), label(2, 1, kBoxRule)},
        .carriedIn = {CarryIn::Sums,
                      {label(0, 1, kTransporte), label(0, 97, kBar), sum(0, 98, BlockText::Entries, k15Tight),
                       label(0, 114, kBar), sum(0, 116, BlockText::Exits, k15Tight), label(0, 131, kBar),
                       label(1, 1, kTransporteRule)},
                      {}},
        .entry = {{{EntryWhen::Always, 1, EntryText::Bar},
                   {EntryWhen::Always, 2, EntryText::Date},
                   {EntryWhen::Always, 12, EntryText::Bar},
                   {EntryWhen::Always, 14, EntryText::Sequence},
                   {EntryWhen::Always, 21, EntryText::Bar},
                   {EntryWhen::Always, 22, EntryText::HistoryName},
                   {EntryWhen::Histor1, 53, EntryText::Histor1},
                   {EntryWhen::Histor1, 97, EntryText::Bar},
                   {EntryWhen::TwoRows, 114, EntryText::Bar},
                   {EntryWhen::TwoRows, 131, EntryText::Bar}},
                  {{EntryWhen::Always, 1, EntryText::Bar},
                   {EntryWhen::Always, 12, EntryText::Bar},
                   {EntryWhen::Always, 21, EntryText::Bar},
                   {EntryWhen::Always, 22, EntryText::Histor2}},
                  {{EntryWhen::Entry, 100, EntryText::Amount, p14},
                   {EntryWhen::Entry, 114, EntryText::Bar},
                   {EntryWhen::Exit, 114, EntryText::Bar},
                   {EntryWhen::Exit, 116, EntryText::Amount, p14},
                   {EntryWhen::Always, 131, EntryText::Bar}}},
        .carriedForward = joined({{label(0, 1, kSeparator)},
                                  sumsLine(1, kATransportar, BlockText::Entries, BlockText::Exits),
                                  {label(2, 1, kSeparator)}}),
        .endBlock = joined({{label(0, 1, kSeparator)},
                            sumsLine(1, kSoma, BlockText::Entries, BlockText::Exits),
                            {label(2, 1, kSaldoAnterior), label(2, 97, kBar), sum(2, 98, BlockText::Opening, k14),
                             label(2, 114, kBar), label(2, 116, kFillers), label(2, 131, kBar)},
                            {label(3, 1, kSaldoAtual), label(3, 97, kBar), label(3, 99, kFillers), label(3, 114, kBar),
                             sum(3, 115, BlockText::Balance, k15), label(3, 131, kBar)},
                            sumsLine(4, kTotais, BlockText::EntriesAndOpening, BlockText::ExitsAndBalance),
                            {label(5, 1, kSeparator)}}),
    };
}

// A total line of the object path: its label at column 87, the two sums.
Block objectLine(int row, const QString& title, const BlockCell& entries, const BlockCell& exits)
{
    return {label(row, 87, title), entries, exits};
}

ObjectBook officialObject()
{
    return {
        .fontWidth = sessionFontWidth,
        .leftColumn = 4,
        .heads = kObjectHeads,
        .header = {},
        .periodRow = 4,
        .headsRow = 5,
        .footRow = 59,
        .carryAdvance = 2,
        .endRowBack = 1,
        // SALDO holds the opening balance from the start: a first page carries
        // the line with both sums 0 whenever that balance is not 0.
        .carriedIn = {CarryIn::SumsOrBalance,
                      {label(0, 66, QStringLiteral("TRANSPORTE")), sum(0, 103, BlockText::Entries, k14),
                       sum(0, 119, BlockText::Exits, k14), rule(0, 4)},
                      {}},
        .entry = {4, 15, 22, 53, 23, 103, 119, 0},
        .carriedForward = {rule(0, 4), label(1, 66, QStringLiteral("A TRANSPORTAR")),
                           sum(1, 103, BlockText::Entries, k14), sum(1, 119, BlockText::Exits, k14)},
        .endBlock = joined({{rule(0, 4)},
                            objectLine(1, QStringLiteral("SUB TOTAIS"), sum(1, 103, BlockText::Entries, k14),
                                       sum(1, 119, BlockText::Exits, k14)),
                            objectLine(2, QStringLiteral("SALDO ANTERIOR"), sum(2, 103, BlockText::Opening, k14),
                                       label(2, 119, kObjectFillers)),
                            objectLine(3, QStringLiteral("SALDO ATUAL"), label(3, 103, kObjectFillers),
                                       sum(3, 119, BlockText::Balance, k14)),
                            objectLine(4, QStringLiteral("T O T A I S"), sum(4, 103, BlockText::EntriesAndOpening, k14),
                                       sum(4, 119, BlockText::ExitsAndBalance, k14)),
                            {rule(4, 4)}}),
    };
}

} // namespace

const BookLayout& officialBookLayout()
{
    static const BookLayout layout{officialText(), officialObject()};
    return layout;
}

BookState startOfficialBook(const text::Date& DATA1, const text::Date& DATA2, int lastPage)
{
    session::Sessao::CTITULO.set(kOfficialBookTitle);
    BookState state;
    state.DATA1 = DATA1;
    state.DATA2 = DATA2;
    state.TPAG = lastPage;
    state.TSANT = openingBalance(DATA1);
    state.SALDO = state.TSANT;
    return state;
}

std::optional<QString> writeOfficialBook(BookState& state)
{
    std::optional<QString> file = writeBookText(officialBookLayout(), state, kOrderDateType);
    if (file) {
        storePageCounter(state.TPAG);
        table::select("cai")->goTop();
    }
    return file;
}

bool drawOfficialBook(print::TPrinter& prn, BookState& state)
{
    return drawBookPages(prn, officialBookLayout(), state, kOrderDateType);
}

} // namespace vz::reports
