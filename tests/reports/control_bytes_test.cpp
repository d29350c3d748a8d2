// Stored texts that hold control bytes (tabs, line ends, form feeds, any byte
// below 32), as another program or station may write them: every book report
// prints them as blanks, in the report text file and on the printer object
// alike, so its rows and pages are those of the same book with blanks there.
#include "data/table_defs.h"
#include "platform/print/print_script.h"
#include "platform/print/printer_object.h"
#include "platform/table/engine.h"
#include "platform/text/codepage.h"
#include "reports/caixarte_pages.h"
#include "reports/check_copy.h"
#include "reports/ledger.h"
#include "reports/official_book.h"
#include "reports/summary_pages.h"
#include "report_book_helper.h"
#include "report_job/report_job.h"
#include "session/sessao.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vz::reports::test {
namespace {

using entries::test::day;
using print::PlacedText;

// The words joined by control bytes, one after the other, or by blanks.
std::string joined(const std::vector<std::string>& words, bool controls)
{
    static const std::string kControls = std::string("\t\r\n\x0c\x01\x1b\x1f\x0f\x12", 9) + std::string(1, '\0');
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            out += controls ? kControls[(i - 1) % kControls.size()] : ' ';
        out += words[i];
    }
    return out;
}

QString latin(const std::string& bytes) { return text::fromWindows1252(bytes); }

void putCompany(const std::vector<std::pair<const char*, std::string>>& fields)
{
    table::WorkArea* area = table::use(ReportBook::tablePath(data::SEMPRE06()), "WRITING", table::OpenMode::Shared);
    area->goTop();
    area->rlock();
    for (const auto& [name, bytes] : fields)
        area->put(name, table::Value(bytes));
    area->commit();
    table::closeArea("WRITING");
}

struct Printed {
    std::vector<std::string> files;                 // report text files, one per report
    std::vector<std::vector<PlacedText>> objects;   // object-path pages, one per report
};

// Every book report of a company whose stored texts join their words with
// control bytes (or blanks): names, history texts, complements, address.
Printed printEveryReport(bool controls)
{
    ReportBook book;
    const auto text = [controls](std::vector<std::string> words) { return joined(words, controls); };
    ReportBook::add(data::HISTORIC(), {{"CODIHIS", QStringLiteral("003")},
                                       {"NOMEHIS", latin(text({"RECEITA", "DE", "SERVICOS", "X"}))}});
    ReportBook::add(data::CONTAS(), {{"CODICON", QStringLiteral("002")},
                                     {"NOMECON", latin(text({"CONTA", "DO", "CAIXA", "GERAL"}))}});
    putCompany({{"RASOEMP", text({"CASA", "DAS", "FERRAGENS"})},
                {"END1EMP", text({"RUA", "DAS", "FLORES", "10"})},
                {"BAI1EMP", text({"CENTRO", "VELHO"})},
                {"MUN1EMP", text({"", "CAMPINAS", ""})},
                {"INE1EMP", text({"123", "456"})}});
    session::Sessao::VRASOEMP.set(latin(text({"EMPRESA", "DE", "TESTE", "LTDA"})));
    // 70 entries, most of two rows: the books run over several pages.
    std::vector<Entry> entries;
    for (int i = 1; i <= 70; ++i) {
        const std::string number = std::to_string(i);
        // Every third complement is nothing but control bytes: no second row, as with blanks.
        const std::string second = i % 3 == 0 ? text({"", "", ""}) : text({"PARCELA", number, "DE", "70"});
        entries.push_back({"201605" + std::string(i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1),
                           i % 2 ? "E" : "S", 1000 + i, "003", "002", text({"NOTA", number, "PAGA", ""}), second});
    }
    ReportBook::addEntries(entries);

    const text::Date first = day("20160501");
    const text::Date last = day("20160531");
    const QString pdf = QString::fromStdString((book.root() / "pages.pdf").string());
    print::PrintScript printers(print::PrinterDevice{{}, {}, pdf, pdf, 600});
    Printed printed;
    const auto keepFile = [&](const std::optional<QString>& file) {
        EXPECT_TRUE(file);
        printed.files.push_back(file ? book.fileBytes(*file) : std::string());
    };
    const auto keepPages = [&](const std::function<bool(print::TPrinter&)>& draw) {
        print::TPrinter prn(QStringLiteral("pages"));
        EXPECT_TRUE(draw(prn));
        printed.objects.push_back(prn.placed());
    };

    book.open();
    BookState state = startOfficialBook(first, last, 0);
    keepFile(writeOfficialBook(state));
    state = startOfficialBook(first, last, 0);
    keepPages([&](print::TPrinter& prn) { return drawOfficialBook(prn, state); });
    state = startCheckCopy(first, last);
    keepFile(writeCheckCopy(state));
    state = startCheckCopy(first, last);
    keepPages([&](print::TPrinter& prn) { return drawCheckCopy(prn, state); });
    state = startLedger(first, last);
    keepFile(writeLedger(state, QStringLiteral("003")));
    state = startLedger(first, last);
    keepPages([&](print::TPrinter& prn) { return drawLedger(prn, state, QStringLiteral("003")); });

    const auto summaries = [&](SummaryKind kind, SecondTable second, const char* names) {
        table::closeAll();
        EXPECT_TRUE(openReportTables(book.reportFolders(), second));
        const SummaryTables tables{*table::area("cai"), *table::area(names)};
        const MissingCode none = [](const QString& code) { ADD_FAILURE() << code.toStdString(); };
        keepFile(report_job::writeReportFile([&](print::TDosPrn& prn) { writeSummary(prn, kind, tables, first, last, none); })
                     ? std::optional(session::Sessao::CFILE.get())
                     : std::nullopt);
        keepPages([&](print::TPrinter& prn) { return drawSummary(prn, 36, kind, tables, first, last, none); });
    };
    summaries(SummaryKind::History, SecondTable::History, "his");
    summaries(SummaryKind::Account, SecondTable::Accounts, "con");

    table::WorkArea& emp = *table::area("emp");
    const TermValues values{1, 2, first, last};
    keepFile(report_job::writeReportFile([&](print::TDosPrn& prn) { writeTerms(prn, emp, QStringLiteral("01"), values); })
                 ? std::optional(session::Sessao::CFILE.get())
                 : std::nullopt);
    keepPages([&](print::TPrinter& prn) {
        drawTerms(prn, emp, QStringLiteral("01"), values);
        return true;
    });
    table::closeAll();
    return printed;
}

TEST(ControlBytesTest, StoredControlBytesPrintAsBlanks)
{
    const Printed withControls = printEveryReport(true);
    const Printed withBlanks = printEveryReport(false);
    ASSERT_EQ(withControls.files.size(), 6u);
    ASSERT_EQ(withControls.objects.size(), 6u);
    for (std::size_t i = 0; i < withBlanks.files.size(); ++i) {
        EXPECT_EQ(withControls.files[i], withBlanks.files[i]) << "report text file " << i;
        // The texts are on the pages: the stored names and places are printed.
        const std::string& file = withBlanks.files[i];
        EXPECT_TRUE(file.find("RECEITA DE SERVICOS") != std::string::npos ||
                    file.find("CONTA DO CAIXA GERAL") != std::string::npos ||
                    file.find("RUA DAS FLORES 10") != std::string::npos)
            << "report text file " << i;
    }
    for (std::size_t i = 0; i < withBlanks.objects.size(); ++i) {
        EXPECT_EQ(withControls.objects[i], withBlanks.objects[i]) << "object pages " << i;
        EXPECT_FALSE(withBlanks.objects[i].empty());
    }
    // The official book runs over more than one page.
    EXPECT_GT(std::count(withBlanks.files[0].begin(), withBlanks.files[0].end(), '\x0c'), 1);
}

} // namespace
} // namespace vz::reports::test
