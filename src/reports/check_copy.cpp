#include "reports/check_copy.h"

#include "platform/print/dosprn.h"
#include "platform/table/engine.h"
#include "platform/text/date_text.h"
#include "shell/sessao.h"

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
const QString kObjectHeads = QStringLiteral("    DATA    SEQUENC.                    H I S T O R I C O                                ENTRADA           SAIDA           SALDO");
const QString kObjectFillers = QStringLiteral("#############");

const QString kBar = QStringLiteral("|");
const QString k13 = QStringLiteral("@E 99,999,999.99");
const QString k14 = QStringLiteral("@E 999,999,999.99");

bool carriesIn(const BookState& s) { return !s.ENTRA.isZero() || !s.SAIDA.isZero() || !s.SALDO.isZero(); }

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
        {},
        {label(0, 0, kBoxRule), label(1, 0, kBoxHeads), label(2, 0, kBoxRule)},
        // The first page (begun before the first entry) opens with the opening balance.
        {CarryIn::SumsOrBalance, joined({sumsLine(0, kTransporte), {label(1, 0, kRule)}}),
         joined({sumsLine(0, kSaldoAnteriorIn), {label(1, 0, kRule)}})},
        {{{EntryWhen::Always, 0, EntryText::Bar},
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
         {{EntryWhen::Entry, 83, EntryText::Amount, p13},
          {EntryWhen::Entry, 97, EntryText::Bar},
          {EntryWhen::Entry, 114, EntryText::Bar},
          {EntryWhen::Exit, 97, EntryText::Bar},
          {EntryWhen::Exit, 100, EntryText::Amount, p13},
          {EntryWhen::Exit, 114, EntryText::Bar},
          {EntryWhen::Always, 117, EntryText::Balance, p14},
          {EntryWhen::Always, 131, EntryText::Bar}}},
        joined({{label(0, 0, kRule)}, sumsLine(1, kATransportar), {label(2, 0, kRule)}}),
        joined({{label(0, 0, kRule)},
                totalsLine(1, kSubTotal, BlockText::Entries, BlockText::Exits),
                {label(2, 0, kSaldoAtual), label(2, 82, kFillers), label(2, 97, kBar),
                 sum(2, 100, BlockText::Balance, k13), label(2, 114, kBar), label(2, 116, kFillers),
                 label(2, 131, kBar)},
                totalsLine(3, kTotais, BlockText::EntriesAndOpening, BlockText::ExitsAndBalance),
                {label(4, 0, kRule)}}),
    };
}

class CheckCopyLayout final : public BookLayout {
public:
    CheckCopyLayout() : BookLayout(checkCopyText()) {}

    int objectFontWidth(int nLogPixelX) const override { return checkCopyFontWidth(nLogPixelX); }
    int objectLeftColumn() const override { return 1; }
    QString objectHeads() const override { return kObjectHeads; }

    void objectHeader(print::TPrinter& prn, const BookState&) const override
    {
        prn.CharSay(2, 55, QStringLiteral("Data:") + text::formatDate(today()));
    }

    bool objectCarriedIn(print::TPrinter& prn, const BookState& s) const override
    {
        if (!carriesIn(s))
            return false;
        prn.CharSay(s.TLIN, 66, s.TLANC == 1 ? QStringLiteral("SALDO ANTERIOR") : QStringLiteral("TRANSPORTE"));
        objectSums(prn, s.TLIN, s);
        drawRule(prn, s.TLIN, 1);
        return true;
    }

    void objectEntry(print::TPrinter& prn, BookState& s, const BookEntry& e) const override
    {
        drawEntryRows(prn, s, e, {2, 14, 22, 53, 23, 87, 103});
        prn.CharSay(s.TLIN, 119, amount(k14, s.SALDO));
    }

    void objectCarriedForward(print::TPrinter& prn, const BookState& s) const override
    {
        drawRule(prn, s.TLIN, 1);
        prn.CharSay(s.TLIN + 1, 66, QStringLiteral("A TRANSPORTAR"));
        objectSums(prn, s.TLIN + 1, s);
    }

    void objectEndBlock(print::TPrinter& prn, const BookState& s) const override
    {
        const int row = s.TLIN;
        drawRule(prn, row, 1);
        const auto line = [&](int r, const QString& label, const QString& entries, const QString& exits) {
            prn.CharSay(r, 72, label);
            prn.CharSay(r, 87, entries);
            prn.CharSay(r, 103, exits);
            prn.CharSay(r, 119, kObjectFillers);
        };
        line(row + 1, QStringLiteral("SUB TOTAIS"), amount(k14, s.ENTRA), amount(k14, s.SAIDA));
        line(row + 2, QStringLiteral("SALDO ATUAL"), kFillers, amount(k14, s.SALDO));
        line(row + 3, QStringLiteral("T O T A I S"), amount(k14, s.ENTRA + s.TSANT), amount(k14, s.SAIDA + s.SALDO));
        drawRule(prn, row + 3, 1);
    }

private:
    static void objectSums(print::TPrinter& prn, int row, const BookState& s)
    {
        prn.CharSay(row, 87, amount(k14, s.ENTRA));
        prn.CharSay(row, 103, amount(k14, s.SAIDA));
        prn.CharSay(row, 119, amount(k14, s.SALDO));
    }
};

const BookLayout& checkCopyLayout()
{
    static const CheckCopyLayout layout;
    return layout;
}

} // namespace

int checkCopyFontWidth(int nLogPixelX)
{
    const int NTAM = nLogPixelX > 300 ? 35 : 18;
    shell::Sessao::NTAM.set(text::Decimal(NTAM));
    return NTAM;
}

BookState startCheckCopy(const text::Date& DATA1, const text::Date& DATA2)
{
    shell::Sessao::CTITULO.set(kCheckCopyTitle);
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
