#include "reports/check_copy.h"

#include "platform/print/dosprn.h"
#include "platform/table/engine.h"
#include "platform/text/date_text.h"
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
const QString kObjectHeads = QStringLiteral("    DATA    SEQUENC.                    H I S T O R I C O                                ENTRADA           SAIDA           SALDO");
const QString kObjectFillers = QStringLiteral("#############");

const QString kBar = QStringLiteral("|");
const QString k13 = QStringLiteral("@E 99,999,999.99");
const QString k14 = QStringLiteral("@E 999,999,999.99");

bool carriesIn(const BookState& s) { return !s.ENTRA.isZero() || !s.SAIDA.isZero() || !s.SALDO.isZero(); }

class CheckCopyLayout final : public BookLayout {
public:
    void textColumnBox(print::TDosPrn& prn) const override
    {
        prn.Say(5, 0, kBoxRule);
        prn.Say(6, 0, kBoxHeads);
        prn.Say(7, 0, kBoxRule);
    }

    bool textCarriedIn(print::TDosPrn& prn, const BookState& s) const override
    {
        if (!carriesIn(s))
            return false;
        // The first page (begun before the first entry) opens with the opening balance.
        textSums(prn, 8, s.TLANC == 1 ? kSaldoAnteriorIn : kTransporte, s);
        prn.Say(9, 0, kRule);
        return true;
    }

    void textEntry(print::TDosPrn& prn, BookState& s, const BookEntry& e) const override
    {
        prn.Say(s.TLIN, 0, kBar);
        prn.Say(s.TLIN, 1, text::formatDate(e.DATAMOV));
        prn.Say(s.TLIN, 11, kBar);
        prn.Say(s.TLIN, 12, sequenceNumber(s.TLANC));
        prn.Say(s.TLIN, 20, kBar);
        prn.Say(s.TLIN, 21, e.VNOMEHIS);
        if (e.hasHistor1())
            prn.Say(s.TLIN, 51, e.HISTOR1.left(29));
        prn.Say(s.TLIN, 80, kBar);
        if (e.hasHistor2()) {
            prn.Say(s.TLIN, 97, kBar);
            prn.Say(s.TLIN, 114, kBar);
            prn.Say(s.TLIN, 131, kBar);
            ++s.TLIN;
            prn.Say(s.TLIN, 0, kBar);
            prn.Say(s.TLIN, 11, kBar);
            prn.Say(s.TLIN, 20, kBar);
            prn.Say(s.TLIN, 21, e.HISTOR2.left(58));
            prn.Say(s.TLIN, 80, kBar);
        }
        textEntryOrExit(prn, s.TLIN, e, k13);
        applySigns(s, e);
        prn.Say(s.TLIN, 117, amount(k14, s.SALDO));
        prn.Say(s.TLIN, 131, kBar);
    }

    void textCarriedForward(print::TDosPrn& prn, const BookState& s) const override
    {
        prn.Say(s.TLIN, 0, kRule);
        textSums(prn, s.TLIN + 1, kATransportar, s);
        prn.Say(s.TLIN + 2, 0, kRule);
    }

    void textEndBlock(print::TDosPrn& prn, const BookState& s) const override
    {
        const int row = s.TLIN;
        prn.Say(row, 0, kRule);
        textTotals(prn, row + 1, kSubTotal, amount(k13, s.ENTRA), amount(k13, s.SAIDA));
        prn.Say(row + 2, 0, kSaldoAtual);
        prn.Say(row + 2, 82, kFillers);
        prn.Say(row + 2, 97, kBar);
        prn.Say(row + 2, 100, amount(k13, s.SALDO));
        prn.Say(row + 2, 114, kBar);
        prn.Say(row + 2, 116, kFillers);
        prn.Say(row + 2, 131, kBar);
        textTotals(prn, row + 3, kTotais, amount(k13, s.ENTRA + s.TSANT), amount(k13, s.SAIDA + s.SALDO));
        prn.Say(row + 4, 0, kRule);
    }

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
    // A carried line: its label from column 0, the three sums, bars at 97, 114 and 131.
    static void textSums(print::TDosPrn& prn, int row, const QString& label, const BookState& s)
    {
        prn.Say(row, 0, label);
        prn.Say(row, 83, amount(k13, s.ENTRA));
        prn.Say(row, 97, kBar);
        prn.Say(row, 100, amount(k13, s.SAIDA));
        prn.Say(row, 114, kBar);
        prn.Say(row, 118, amount(k13, s.SALDO));
        prn.Say(row, 131, kBar);
    }

    // A total line: its label from column 0, the two sums, fillers under the balance.
    static void textTotals(print::TDosPrn& prn, int row, const QString& label, const QString& entries,
                           const QString& exits)
    {
        prn.Say(row, 0, label);
        prn.Say(row, 83, entries);
        prn.Say(row, 97, kBar);
        prn.Say(row, 100, exits);
        prn.Say(row, 114, kBar);
        prn.Say(row, 116, kFillers);
        prn.Say(row, 131, kBar);
    }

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
