#include "reports/summary_pages.h"

#include "platform/print/dosprn.h"
#include "platform/print/page_text.h"
#include "platform/print/paginator.h"
#include "platform/print/printer_object.h"
#include "platform/table/workarea.h"
#include "platform/text/codepage.h"
#include "platform/text/date_text.h"
#include "platform/text/picture.h"
#include "reports/book_frame.h"
#include "session/sessao.h"

namespace vz::reports {

using session::Sessao;

namespace {

const QString kSeparator = QStringLiteral("+-----------------------------------------------------------------------------------------------+----------------+----------------+");
// The column heads of the object path.
const QString kObjectHistoryHeads = QStringLiteral("    H I S T O R I C O                                                           ENTRADA             SAIDA");
const QString kObjectAccountHeads = QStringLiteral("    C O N T A                                                                  ENTRADA            SAIDA");

// The period sums of one code, or its absence from the register of names.
struct CodeSums {
    QString name;
    text::Decimal entries;
    text::Decimal exits;
};

// Where a page's output goes: the text printer or the printer object.
class SummarySink {
public:
    virtual ~SummarySink() = default;
    virtual int beginPage() = 0; // the first body row
    virtual void line(int row, const CodeSums& sums) = 0;
    virtual void mark(int row) = 0;
};

struct ScanEnd {
    int row;
    text::Decimal entries;
    text::Decimal exits;
    bool complete;
};

// The scan of both paths: codes in ascending order, a line for each code with
// period sums, the page rule of print::Paginator with a mark as the foot.
ScanEnd scan(SummaryKind kind, const SummaryTables& t, const text::Date& first, const text::Date& last,
             int startRow, SummarySink& sink, const MissingCode& missing)
{
    const bool history = kind == SummaryKind::History;
    table::WorkArea& cai = t.entries;
    cai.ordSetFocus(history ? 3 : 4);
    t.names.ordSetFocus(1);
    const int dateAt = *cai.fieldPos("DATAMOV");
    const int typeAt = *cai.fieldPos("TIPOMOV");
    const int amountAt = *cai.fieldPos("VALORMO");
    const int codeAt = *cai.fieldPos(history ? "CODIHIS" : "CODICON");
    const char* nameField = history ? "NOMEHIS" : "NOMECON";
    auto inPeriod = [&] {
        const std::int64_t day = cai.get(dateAt).date().julian();
        return day >= first.julian() && day <= last.julian();
    };
    ScanEnd end{0, {}, {}, true};
    print::Paginator pages(end.row, startRow);
    cai.goTop();
    while (!cai.eof()) {
        if (!inPeriod()) {
            cai.skip();
            continue;
        }
        const std::string code = cai.get(codeAt).bytes();
        CodeSums sums;
        if (t.names.seek(table::Value(code)))
            sums.name = print::storedPageText(t.names.get(nameField).bytes());
        else if (history) {
            missing(text::fromWindows1252(code));
            end.complete = false;
            return end;
        } else
            sums.name = QStringLiteral("CONTA NAO LOCALIZADA");
        for (; !cai.eof() && cai.get(codeAt).bytes() == code; cai.skip()) {
            if (!inPeriod())
                continue;
            const std::string type = cai.get(typeAt).bytes();
            const text::Decimal amount = cai.get(amountAt).decimal();
            if (type == "E") {
                sums.entries += amount;
                end.entries += amount;
            } else if (type == "S") {
                sums.exits += amount;
                end.exits += amount;
            }
        }
        pages.beforeLine([&] { return sink.beginPage(); });
        if (!sums.entries.isZero() || !sums.exits.isZero())
            sink.line(end.row++, sums);
        if (pages.atFoot())
            sink.mark(end.row++);
    }
    return end;
}

QString lineAmount(const text::Decimal& value) { return amount(QStringLiteral("@E 99999,999,999.99"), value); }
QString totalAmount(const text::Decimal& value) { return amount(QStringLiteral("@E 9,999,999,999.99"), value); }

class TextSink : public SummarySink {
public:
    TextSink(print::TDosPrn& prn, SummaryKind kind, const text::Date& first, const text::Date& last)
        : prn_(prn), kind_(kind)
    {
        state_.DATA1 = first;
        state_.DATA2 = last;
    }

    int beginPage() override
    {
        textPageTop(prn_, state_);
        prn_.Say(5, 1, kSeparator);
        prn_.Say(6, 1, kind_ == SummaryKind::History ? QStringLiteral("|   H I S T O R I C O                                                                           |    ENTRADA     |     SAIDA      |") : QStringLiteral("|   C O N T A S                                                                                 |    ENTRADA     |     SAIDA      |"));
        prn_.Say(7, 1, kSeparator);
        return 8;
    }
    void line(int row, const CodeSums& sums) override
    {
        prn_.Say(row, 1, QStringLiteral("|"));
        prn_.Say(row, 2, sums.name);
        prn_.Say(row, 97, QStringLiteral("|"));
        prn_.Say(row, 98, lineAmount(sums.entries));
        prn_.Say(row, 114, QStringLiteral("|"));
        prn_.Say(row, 115, lineAmount(sums.exits));
        prn_.Say(row, 131, QStringLiteral("|"));
    }
    void mark(int row) override { prn_.Say(row, 1, kSeparator); }

private:
    print::TDosPrn& prn_;
    SummaryKind kind_;
    BookState state_;
};

} // namespace

void writeSummary(print::TDosPrn& prn, SummaryKind kind, const SummaryTables& tables, const text::Date& first,
                  const text::Date& last, const MissingCode& missing)
{
    TextSink sink(prn, kind, first, last);
    const ScanEnd end = scan(kind, tables, first, last, print::Paginator::kTextStart, sink, missing);
    prn.Say(end.row, 1, kSeparator);
    prn.Say(end.row + 1, 1, QStringLiteral("|                                                                                        S O M A|"));
    prn.Say(end.row + 1, 98, totalAmount(end.entries));
    prn.Say(end.row + 1, 114, QStringLiteral("|"));
    prn.Say(end.row + 1, 115, totalAmount(end.exits));
    prn.Say(end.row + 1, 131, QStringLiteral("|"));
    prn.Say(end.row + 2, 1, kSeparator);
}

namespace {

// The object path's fonts: the frame's four for the summary by history text;
// the summary by account has a taller title, smaller headings and no period
// font of its own (the body font serves).
BookFonts summaryFonts(int ntam, SummaryKind kind)
{
    BookFonts fonts = bookFonts(ntam);
    if (kind == SummaryKind::Account) {
        fonts.title.points = 15;
        fonts.heading.points = 10;
        fonts.period = fonts.body;
    }
    return fonts;
}

class ObjectSink : public SummarySink {
public:
    ObjectSink(print::TPrinter& prn, int ntam, SummaryKind kind, const text::Date& first, const text::Date& last)
        : prn_(prn), fonts_(summaryFonts(ntam, kind)), kind_(kind), first_(first), last_(last) {}

    int beginPage() override
    {
        if (page_++ > 0)
            prn_.PAGEEND();
        prn_.PAGEBEGIN();
        prn_.SetFont(fonts_.title);
        prn_.CharSay(1, 2, Sessao::VRASOEMP.get());
        prn_.SetFont(fonts_.heading);
        prn_.CharSay(1, 55, QStringLiteral("Página:") + amount(QStringLiteral("9999"), text::Decimal(page_)));
        prn_.CharSay(3, 2, Sessao::TSIS.get());
        prn_.CharSay(4, 2, Sessao::CTITULO.get());
        prn_.SetFont(fonts_.period);
        prn_.CharSay(4, 40, QStringLiteral("Periodo de:") + text::formatDate(first_) + QStringLiteral(" Ate ")
                                + text::formatDate(last_));
        prn_.SetFont(fonts_.body);
        drawRule(prn_, 5, 1);
        prn_.CharSay(6, 1, kind_ == SummaryKind::History ? kObjectHistoryHeads : kObjectAccountHeads);
        drawRule(prn_, 6, 1);
        return 7;
    }
    void line(int row, const CodeSums& sums) override
    {
        prn_.SetFont(fonts_.body);
        prn_.CharSay(row, 2, sums.name);
        prn_.CharSay(row, 71, lineAmount(sums.entries));
        prn_.CharSay(row, 88, lineAmount(sums.exits));
    }
    void mark(int row) override { drawRule(prn_, row, 1); }

private:
    print::TPrinter& prn_;
    BookFonts fonts_;
    SummaryKind kind_;
    text::Date first_;
    text::Date last_;
    int page_ = 0;
};

} // namespace

bool drawSummary(print::TPrinter& prn, int ntam, SummaryKind kind, const SummaryTables& tables,
                 const text::Date& first, const text::Date& last, const MissingCode& missing)
{
    ObjectSink sink(prn, ntam, kind, first, last);
    const ScanEnd end = scan(kind, tables, first, last, print::Paginator::kObjectStart, sink, missing);
    if (!end.complete)
        return false;
    drawRule(prn, end.row, 1);
    prn.CharSay(end.row + 1, 71, totalAmount(end.entries));
    prn.CharSay(end.row + 1, 88, totalAmount(end.exits));
    drawRule(prn, end.row + 1, 1);
    prn.PAGEEND();
    return true;
}

} // namespace vz::reports
