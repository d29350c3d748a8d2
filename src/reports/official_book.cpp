#include "reports/official_book.h"

#include "platform/print/dosprn.h"
#include "platform/table/engine.h"
#include "platform/text/date_text.h"
#include "reports/page_counter.h"
#include "shell/sessao.h"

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
        {},
        {label(0, 1, kBoxRule), label(1, 1, kBoxHeads), label(2, 1, kBoxRule)},
        {CarryIn::Sums,
         {label(0, 1, kTransporte), label(0, 97, kBar), sum(0, 98, BlockText::Entries, k15Tight),
          label(0, 114, kBar), sum(0, 116, BlockText::Exits, k15Tight), label(0, 131, kBar),
          label(1, 1, kTransporteRule)},
         {}},
        {{{EntryWhen::Always, 1, EntryText::Bar},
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
        joined({{label(0, 1, kSeparator)}, sumsLine(1, kATransportar, BlockText::Entries, BlockText::Exits),
                {label(2, 1, kSeparator)}}),
        joined({{label(0, 1, kSeparator)},
                sumsLine(1, kSoma, BlockText::Entries, BlockText::Exits),
                {label(2, 1, kSaldoAnterior), label(2, 97, kBar), sum(2, 98, BlockText::Opening, k14),
                 label(2, 114, kBar), label(2, 116, kFillers), label(2, 131, kBar)},
                {label(3, 1, kSaldoAtual), label(3, 97, kBar), label(3, 99, kFillers), label(3, 114, kBar),
                 sum(3, 115, BlockText::Balance, k15), label(3, 131, kBar)},
                sumsLine(4, kTotais, BlockText::EntriesAndOpening, BlockText::ExitsAndBalance),
                {label(5, 1, kSeparator)}}),
    };
}

class OfficialBookLayout final : public BookLayout {
public:
    OfficialBookLayout() : BookLayout(officialText()) {}

    int objectLeftColumn() const override { return 4; }
    QString objectHeads() const override { return kObjectHeads; }

    bool objectCarriedIn(print::TPrinter& prn, const BookState& s) const override
    {
        // SALDO holds the opening balance from the start: a first page carries
        // the line with both sums 0 whenever that balance is not 0.
        if (s.ENTRA.isZero() && s.SAIDA.isZero() && s.SALDO.isZero())
            return false;
        prn.CharSay(s.TLIN, 66, QStringLiteral("TRANSPORTE"));
        prn.CharSay(s.TLIN, 103, amount(k14, s.ENTRA));
        prn.CharSay(s.TLIN, 119, amount(k14, s.SAIDA));
        drawRule(prn, s.TLIN, 4);
        return true;
    }

    void objectEntry(print::TPrinter& prn, BookState& s, const BookEntry& e) const override
    {
        drawEntryRows(prn, s, e, {4, 15, 22, 53, 23, 103, 119});
    }

    void objectCarriedForward(print::TPrinter& prn, const BookState& s) const override
    {
        drawRule(prn, s.TLIN, 4);
        prn.CharSay(s.TLIN + 1, 66, QStringLiteral("A TRANSPORTAR"));
        prn.CharSay(s.TLIN + 1, 103, amount(k14, s.ENTRA));
        prn.CharSay(s.TLIN + 1, 119, amount(k14, s.SAIDA));
    }

    void objectEndBlock(print::TPrinter& prn, const BookState& s) const override
    {
        const int row = s.TLIN;
        drawRule(prn, row, 4);
        const auto line = [&](int r, const QString& label, const QString& entries, const QString& exits) {
            prn.CharSay(r, 87, label);
            prn.CharSay(r, 103, entries);
            prn.CharSay(r, 119, exits);
        };
        line(row + 1, QStringLiteral("SUB TOTAIS"), amount(k14, s.ENTRA), amount(k14, s.SAIDA));
        line(row + 2, QStringLiteral("SALDO ANTERIOR"), amount(k14, s.TSANT), kObjectFillers);
        line(row + 3, QStringLiteral("SALDO ATUAL"), kObjectFillers, amount(k14, s.SALDO));
        line(row + 4, QStringLiteral("T O T A I S"), amount(k14, s.ENTRA + s.TSANT), amount(k14, s.SAIDA + s.SALDO));
        drawRule(prn, row + 4, 4);
    }

};

} // namespace

const BookLayout& officialBookLayout()
{
    static const OfficialBookLayout layout;
    return layout;
}

BookState startOfficialBook(const text::Date& DATA1, const text::Date& DATA2, int lastPage)
{
    shell::Sessao::CTITULO.set(kOfficialBookTitle);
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
