#include "reports/official_book.h"

#include "platform/print/dosprn.h"
#include "platform/table/engine.h"
#include "platform/text/date_text.h"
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

class OfficialBookLayout final : public BookLayout {
public:
    void textColumnBox(print::TDosPrn& prn) const override
    {
        prn.Say(5, 1, kBoxRule);
        prn.Say(6, 1, kBoxHeads);
        prn.Say(7, 1, kBoxRule);
    }

    bool textCarriedIn(print::TDosPrn& prn, const BookState& s) const override
    {
        if (s.ENTRA.isZero() && s.SAIDA.isZero())
            return false;
        prn.Say(8, 1, kTransporte);
        prn.Say(8, 97, kBar);
        prn.Say(8, 98, amount(k15Tight, s.ENTRA));
        prn.Say(8, 114, kBar);
        prn.Say(8, 116, amount(k15Tight, s.SAIDA));
        prn.Say(8, 131, kBar);
        prn.Say(9, 1, kTransporteRule);
        return true;
    }

    void textEntry(print::TDosPrn& prn, BookState& s, const BookEntry& e) const override
    {
        prn.Say(s.TLIN, 1, kBar);
        prn.Say(s.TLIN, 2, text::formatDate(e.DATAMOV));
        prn.Say(s.TLIN, 12, kBar);
        prn.Say(s.TLIN, 14, sequenceNumber(s.TLANC));
        prn.Say(s.TLIN, 21, kBar);
        prn.Say(s.TLIN, 22, e.VNOMEHIS);
        if (e.hasHistor1()) {
            prn.Say(s.TLIN, 53, e.HISTOR1);
            prn.Say(s.TLIN, 97, kBar);
        }
        if (e.hasHistor2()) {
            prn.Say(s.TLIN, 114, kBar);
            prn.Say(s.TLIN, 131, kBar);
            ++s.TLIN;
            prn.Say(s.TLIN, 1, kBar);
            prn.Say(s.TLIN, 12, kBar);
            prn.Say(s.TLIN, 21, kBar);
            prn.Say(s.TLIN, 22, e.HISTOR2);
        }
        if (e.TIPOMOV == "E") {
            prn.Say(s.TLIN, 100, amount(k14, e.VALORMO));
            prn.Say(s.TLIN, 114, kBar);
        } else if (e.TIPOMOV == "S") {
            prn.Say(s.TLIN, 114, kBar);
            prn.Say(s.TLIN, 116, amount(k14, e.VALORMO));
        }
        prn.Say(s.TLIN, 131, kBar);
        applySigns(s, e);
    }

    void textCarriedForward(print::TDosPrn& prn, const BookState& s) const override
    {
        prn.Say(s.TLIN, 1, kSeparator);
        textSums(prn, s.TLIN + 1, kATransportar, amount(k14, s.ENTRA), amount(k15, s.SAIDA));
        prn.Say(s.TLIN + 2, 1, kSeparator);
    }

    void textEndBlock(print::TDosPrn& prn, const BookState& s) const override
    {
        const int row = s.TLIN;
        prn.Say(row, 1, kSeparator);
        textSums(prn, row + 1, kSoma, amount(k14, s.ENTRA), amount(k15, s.SAIDA));
        prn.Say(row + 2, 1, kSaldoAnterior);
        prn.Say(row + 2, 97, kBar);
        prn.Say(row + 2, 98, amount(k14, s.TSANT));
        prn.Say(row + 2, 114, kBar);
        prn.Say(row + 2, 116, kFillers);
        prn.Say(row + 2, 131, kBar);
        prn.Say(row + 3, 1, kSaldoAtual);
        prn.Say(row + 3, 97, kBar);
        prn.Say(row + 3, 99, kFillers);
        prn.Say(row + 3, 114, kBar);
        prn.Say(row + 3, 115, amount(k15, s.SALDO));
        prn.Say(row + 3, 131, kBar);
        textSums(prn, row + 4, kTotais, amount(k14, s.ENTRA + s.TSANT), amount(k15, s.SAIDA + s.SALDO));
        prn.Say(row + 5, 1, kSeparator);
    }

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

private:
    // A line of the two sums: its label from column 1, bars at 97, 114 and 131.
    static void textSums(print::TDosPrn& prn, int row, const QString& label, const QString& entries,
                         const QString& exits)
    {
        prn.Say(row, 1, label);
        prn.Say(row, 97, kBar);
        prn.Say(row, 98, entries);
        prn.Say(row, 114, kBar);
        prn.Say(row, 115, exits);
        prn.Say(row, 131, kBar);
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
