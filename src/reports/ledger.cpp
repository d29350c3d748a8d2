#include "reports/ledger.h"

#include "platform/print/dosprn.h"
#include "platform/print/page_text.h"
#include "platform/table/engine.h"
#include "platform/text/codepage.h"
#include "platform/text/date_text.h"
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
const QString kObjectHeads = QStringLiteral("    DATA    SEQUENC.                    H I S T O R I C O                                ENTRADA           SAIDA           SALDO");

const QString kFillers = QStringLiteral("###############");
const QString kObjectFillers = QStringLiteral("#############");
const QString kBar = QStringLiteral("|");
const QString k14 = QStringLiteral("@E 999,999,999.99");
const QString k15 = QStringLiteral("@E 9999,999,999.99");

bool carriesIn(const BookState& s) { return !s.ENTRA.isZero() || !s.SAIDA.isZero() || !s.SALDO.isZero(); }

// The code's name in the register of history texts; blanks when it is missing.
QString historyName(const QString& code)
{
    table::WorkArea* his = table::area("his");
    his->ordSetFocus(1);
    if (!his->seek(table::Value(text::toWindows1252(code))))
        return QString(30, QLatin1Char(' '));
    return print::storedPageText(his->get("NOMEHIS").bytes());
}

class LedgerLayout final : public BookLayout {
public:
    LedgerLayout(const QString& code) : code_(code), name_(historyName(code)) {}

    void textRow4(print::TDosPrn& prn, const BookState&) const override
    {
        prn.Say(4, 1, QStringLiteral("Cod:") + code_);
        prn.Say(4, 10, name_);
    }

    void textColumnBox(print::TDosPrn& prn) const override
    {
        prn.Say(5, 1, kSeparatorA);
        prn.Say(6, 1, kHeads);
        prn.Say(7, 1, kSeparatorA);
    }

    bool textCarriedIn(print::TDosPrn& prn, const BookState& s) const override
    {
        if (!carriesIn(s))
            return false;
        textSums(prn, 8, kTransporte, QStringLiteral("@E999,999,999.99"), QStringLiteral("@E999,999,999.99"),
                 QStringLiteral("@E9999,999,999.99"), s);
        prn.Say(9, 1, kSeparatorB);
        return true;
    }

    void textEntry(print::TDosPrn& prn, BookState& s, const BookEntry& e) const override
    {
        prn.Say(s.TLIN, 1, kBar);
        prn.Say(s.TLIN, 2, text::formatDate(e.DATAMOV));
        prn.Say(s.TLIN, 12, kBar);
        prn.Say(s.TLIN, 14, sequenceNumber(s.TLANC));
        prn.Say(s.TLIN, 21, kBar);
        if (e.hasHistor1()) {
            prn.Say(s.TLIN, 22, e.HISTOR1);
            prn.Say(s.TLIN, 80, kBar);
        }
        if (e.hasHistor2()) {
            prn.Say(s.TLIN, 97, kBar);
            prn.Say(s.TLIN, 114, kBar);
            prn.Say(s.TLIN, 131, kBar);
            ++s.TLIN;
            prn.Say(s.TLIN, 1, kBar);
            prn.Say(s.TLIN, 12, kBar);
            prn.Say(s.TLIN, 21, kBar);
            prn.Say(s.TLIN, 22, e.HISTOR2.left(57));
            prn.Say(s.TLIN, 80, kBar);
        }
        textEntryOrExit(prn, s.TLIN, e, k14);
        applySigns(s, e);
        prn.Say(s.TLIN, 116, amount(k15, s.SALDO));
        prn.Say(s.TLIN, 131, kBar);
    }

    void textCarriedForward(print::TDosPrn& prn, const BookState& s) const override
    {
        prn.Say(s.TLIN, 1, kSeparatorB);
        textSums(prn, s.TLIN + 1, kATransportar, QStringLiteral("@E999,999,999.99"), k14, k15, s);
        prn.Say(s.TLIN + 2, 1, kSeparatorB);
    }

    void textEndBlock(print::TDosPrn& prn, const BookState& s) const override
    {
        const int row = s.TLIN;
        prn.Say(row, 1, kSeparatorB);
        prn.Say(row + 1, 1, kSubTotal);
        prn.Say(row + 1, 83, amount(QStringLiteral("@E999,999,999.99"), s.ENTRA));
        prn.Say(row + 1, 97, kBar);
        prn.Say(row + 1, 100, amount(k14, s.SAIDA));
        prn.Say(row + 1, 114, kBar);
        prn.Say(row + 1, 116, kFillers);
        prn.Say(row + 1, 131, kBar);
        prn.Say(row + 2, 1, kSaldoAtual);
        prn.Say(row + 2, 82, kFillers);
        prn.Say(row + 2, 97, kBar);
        prn.Say(row + 2, 99, amount(k15, s.SALDO));
        prn.Say(row + 2, 114, kBar);
        prn.Say(row + 2, 116, kFillers);
        prn.Say(row + 2, 131, kBar);
        prn.Say(row + 3, 1, kBar);
        prn.Say(row + 3, 69, QStringLiteral("T O T A I S|"));
        prn.Say(row + 3, 83, amount(k14, s.ENTRA));
        prn.Say(row + 3, 97, kBar);
        prn.Say(row + 3, 100, amount(k14, s.SAIDA + s.SALDO));
        prn.Say(row + 3, 114, kBar);
        prn.Say(row + 3, 116, kFillers);
        prn.Say(row + 3, 131, kBar);
        prn.Say(row + 4, 1, kSeparatorB);
    }

    int objectLeftColumn() const override { return 1; }
    QString objectHeads() const override { return kObjectHeads; }
    int objectPeriodRow() const override { return 5; }
    int objectHeadsRow() const override { return 7; }
    int objectCarryRow() const override { return 58; }
    int objectCarryAdvance() const override { return 3; }
    int objectEndRow(int TLIN) const override { return std::max(TLIN, 59); }

    void objectHeader(print::TPrinter& prn, const BookState&) const override
    {
        prn.CharSay(2, 55, QStringLiteral("Data:") + text::formatDate(today()));
        prn.CharSay(5, 1, QStringLiteral("Cod:") + code_);
        prn.CharSay(5, 10, name_);
    }

    bool objectCarriedIn(print::TPrinter& prn, const BookState& s) const override
    {
        if (!carriesIn(s))
            return false;
        prn.CharSay(s.TLIN, 66, QStringLiteral("TRANSPORTE"));
        objectSums(prn, s.TLIN, s);
        drawRule(prn, s.TLIN, 1);
        return true;
    }

    void objectEntry(print::TPrinter& prn, BookState& s, const BookEntry& e) const override
    {
        // No history name: it stands in the header.
        drawEntryRows(prn, s, e, {2, 14, 0, 23, 23, 87, 103});
        prn.CharSay(s.TLIN, 119, amount(k14, s.SALDO));
    }

    void objectCarriedForward(print::TPrinter& prn, const BookState& s) const override
    {
        drawRule(prn, s.TLIN, 1);
        prn.CharSay(s.TLIN, 66, QStringLiteral("A TRANSPORTAR"));
        objectSums(prn, s.TLIN, s);
    }

    void objectEndBlock(print::TPrinter& prn, const BookState& s) const override
    {
        const int row = s.TLIN;
        drawRule(prn, row, 1);
        prn.CharSay(row + 1, 72, QStringLiteral("SUB TOTAIS"));
        prn.CharSay(row + 1, 87, amount(k14, s.ENTRA));
        prn.CharSay(row + 1, 103, amount(k14, s.SAIDA));
        prn.CharSay(row + 1, 119, kObjectFillers);
        prn.CharSay(row + 2, 72, QStringLiteral("SALDO ATUAL"));
        prn.CharSay(row + 2, 87, kFillers);
        prn.CharSay(row + 2, 103, amount(k14, s.SALDO));
        prn.CharSay(row + 2, 119, kObjectFillers);
        prn.CharSay(row + 3, 72, QStringLiteral("T O T A I S"));
        prn.CharSay(row + 3, 87, amount(k14, s.ENTRA));
        prn.CharSay(row + 3, 103, amount(k14, s.SAIDA + s.SALDO));
        prn.CharSay(row + 3, 119, kObjectFillers);
        drawRule(prn, row + 3, 1);
    }

private:
    // A carried line of the text path: its label from column 1 and the three sums.
    static void textSums(print::TDosPrn& prn, int row, const QString& label, const QString& entra,
                         const QString& saida, const QString& saldo, const BookState& s)
    {
        prn.Say(row, 1, label);
        prn.Say(row, 83, amount(entra, s.ENTRA));
        prn.Say(row, 97, kBar);
        prn.Say(row, 100, amount(saida, s.SAIDA));
        prn.Say(row, 114, kBar);
        prn.Say(row, 116, amount(saldo, s.SALDO));
        prn.Say(row, 131, kBar);
    }
    static void objectSums(print::TPrinter& prn, int row, const BookState& s)
    {
        prn.CharSay(row, 87, amount(k14, s.ENTRA));
        prn.CharSay(row, 103, amount(k14, s.SAIDA));
        prn.CharSay(row, 119, amount(k14, s.SALDO));
    }

    QString code_;
    QString name_;
};

} // namespace

BookState startLedger(const text::Date& DATA1, const text::Date& DATA2)
{
    shell::Sessao::CTITULO.set(kLedgerTitle);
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
    return writeBookText(LedgerLayout(code), state, kOrderDate);
}

bool drawLedger(print::TPrinter& prn, BookState& state, const QString& code)
{
    selectLedgerEntries(code);
    const bool drawn = drawBookPages(prn, LedgerLayout(code), state, kOrderDate);
    table::select("cai")->goTop();
    return drawn;
}

} // namespace vz::reports
