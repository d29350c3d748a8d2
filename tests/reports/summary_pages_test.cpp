// The two summaries without a screen: the whole report text file laid out by
// hand (codes in order, entries outside the period passed inside a code's
// group, codes without a line, page-full marks, missing codes), and the object
// path's grid positions.
#include "platform/print/print_script.h"
#include "platform/print/printer_object.h"
#include "platform/table/engine.h"
#include "reports/summary_pages.h"
#include "report_job/report_job.h"
#include "session/sessao.h"
#include "support/shared_registers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace vz::reports {
namespace {

using session::Sessao;
using namespace std::string_literals;

std::string fileBytes(const QString& name)
{
    std::ifstream in(name.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string at(int column, const std::string& text) { return std::string(column, ' ') + text; }
std::string padded(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); }
std::string rows(const std::vector<std::string>& lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += (i ? "\r\n" : "") + lines[i];
    return out;
}

const std::string kSeparator = "+" + std::string(95, '-') + "+" + std::string(16, '-') + "+" + std::string(16, '-') + "+";
const std::string kCompany = padded("EMPRESA DEMONSTRACAO", 50);

// A page's rows 0 to 7 (row 0: the rest of the previous page's last row).
std::string header(const std::string& title, const std::string& page, const std::string& head)
{
    return rows({"\x12\x12", " " + kCompany + "\x0f", " Vazezar Edura Duvav" + at(85, "Pagina:" + page),
                 " " + title + "\x0f", at(40, "Periodo de:") + "01/03/2026 Ate 31/03/2026", " " + kSeparator,
                 " " + head, " " + kSeparator});
}

const std::string kHistoryHead = "|   H I S T O R I C O" + std::string(75, ' ') + "|    ENTRADA     |     SAIDA      |";

// A code's line: the name (30 wide) and the two sums, 16 wide each.
std::string line(const std::string& name, const std::string& entries, const std::string& exits)
{
    return " |" + padded(name, 30) + at(65, "|") + padded("", 16 - entries.size()) + entries + "|"
           + padded("", 16 - exits.size()) + exits + "|";
}

std::vector<std::string> endBlock(const std::string& entries, const std::string& exits)
{
    return {" " + kSeparator,
            " |" + std::string(88, ' ') + "S O M A|" + std::string(16 - entries.size(), ' ') + entries + "|"
                + std::string(16 - exits.size(), ' ') + exits + "|",
            " " + kSeparator};
}

struct Entry {
    std::string date; // yyyymmdd
    std::string type;
    std::int64_t cents;
    std::string history;
    std::string account;
};

// The shared registers and the company's cash book EMP01 in a fresh drive root.
class SummaryPagesTest : public ::testing::Test {
protected:
    SummaryPagesTest()
    {
        Sessao::reset();
        Sessao::VRASOEMP.set(QString::fromStdString(kCompany));
        const std::filesystem::path folder = registers_.dataFolder() / "EMP01";
        std::filesystem::create_directory(folder);
        book_ = folder / "LIVCAIXA.DBF";
        table::create(book_, data::LIVCAIXA().fields);
    }
    ~SummaryPagesTest() override { table::closeAll(); }

    void addEntries(const std::vector<Entry>& entries)
    {
        table::WorkArea* area = table::use(book_, "FILL", table::OpenMode::Exclusive);
        for (const Entry& e : entries) {
            area->append();
            area->put("DATAMOV", table::Value(*text::Date::fromDtos(e.date)));
            area->put("TIPOMOV", table::Value(e.type));
            area->put("VALORMO", table::Value(text::Decimal::fromCents(e.cents)));
            area->put("CODIHIS", table::Value(e.history));
            area->put("CODICON", table::Value(e.account));
        }
        for (const auto& tag : data::LIVCAIXA().tags)
            area->ordCreate({}, tag.name, tag.key);
        table::closeArea("FILL");
    }

    SummaryTables open(SummaryKind kind)
    {
        table::closeAll();
        table::WorkArea* cai = table::use(book_, "cai", table::OpenMode::Shared);
        cai->ordListAdd(book_.parent_path() / "LIVCAIXA.CDX");
        const data::TableDef& names = kind == SummaryKind::History ? data::HISTORIC() : data::CONTAS();
        table::WorkArea& area = registers::test::SharedRegisters::open(names);
        area.ordListAdd(registers::test::SharedRegisters::tablePath(names).replace_extension(".CDX"));
        return {*cai, area};
    }

    std::string summaryText(SummaryKind kind, std::vector<QString>* missing = nullptr)
    {
        const SummaryTables tables = open(kind);
        Sessao::CTITULO.set(kind == SummaryKind::History ? QStringLiteral("Livro de Dudud - Resumo")
                                                         : QStringLiteral("Livro de Dudud - Resumo por Contas"));
        EXPECT_TRUE(report_job::writeReportText([&](print::TDosPrn& prn) {
            writeSummary(prn, kind, tables, kFirst, kLast, [missing](const QString& code) {
                if (missing)
                    missing->push_back(code);
            });
        }));
        return fileBytes(Sessao::CFILE.get());
    }

    static inline const text::Date kFirst = *text::Date::fromDtos("20260301");
    static inline const text::Date kLast = *text::Date::fromDtos("20260331");
    registers::test::SharedRegisters registers_;
    std::filesystem::path book_;
};

void addHistory(const std::string& code, const std::string& name)
{
    registers::test::SharedRegisters::add(
        data::HISTORIC(), {{"CODIHIS", QString::fromStdString(code)}, {"NOMEHIS", QString::fromStdString(name)}});
}

TEST_F(SummaryPagesTest, CodesInOrderWithTheirPeriodSums)
{
    addHistory("001", "VENDAS");
    addHistory("002", "COMPRAS");
    addHistory("004", "TARIFAS");
    addEntries({
        {"20260320", "S", 2550, "001", "001"},
        {"20260301", "S", 123456789, "002", "001"},
        {"20260305", "E", 150000, "001", "001"},
        {"20260210", "E", 99999, "001", "001"},  // before the period, inside the group of 001
        {"20260315", "X", 5000, "004", "001"},   // neither entry nor exit: no line
        {"20260401", "E", 700, "004", "001"},    // after the period
        {"20260331", "E", 1, "001", "001"},
    });
    std::vector<std::string> body{""};
    body.push_back(line("VENDAS", "1.500,01", "25,50"));
    body.push_back(line("COMPRAS", "0,00", "1.234.567,89"));
    for (const std::string& row : endBlock("1.500,01", "1.234.593,39"))
        body.push_back(row);
    const std::string expected = header("Livro de Dudud - Resumo", "   1", kHistoryHead) + rows(body) + "\x12\x0c";
    EXPECT_EQ(summaryText(SummaryKind::History), expected);
}

TEST_F(SummaryPagesTest, AFullPageTakesMarksOnRows58On)
{
    std::vector<Entry> entries;
    std::vector<std::string> page1{""};
    for (int n = 1; n <= 53; ++n) {
        const std::string code = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')).toStdString();
        addHistory(code, "HISTORICO " + code);
        entries.push_back({"20260310", n == 51 ? "X" : "E", 100, code, "001"});
        if (n <= 50)
            page1.push_back(line("HISTORICO " + code, "1,00", "0,00")); // rows 8 to 57
    }
    addEntries(entries);
    page1.push_back(" " + kSeparator); // row 58, after the line of row 57
    page1.push_back(" " + kSeparator); // row 59: code 051 has no line
    page1.push_back(line("HISTORICO 052", "1,00", "0,00"));
    page1.push_back(" " + kSeparator); // row 61
    std::vector<std::string> page2{"", line("HISTORICO 053", "1,00", "0,00")};
    for (const std::string& row : endBlock("52,00", "0,00"))
        page2.push_back(row);
    const std::string expected = header("Livro de Dudud - Resumo", "   1", kHistoryHead) + rows(page1) + "\x12\x12\x0c"
                                 + header("Livro de Dudud - Resumo", "   2", kHistoryHead).substr(2) + rows(page2)
                                 + "\x12\x0c";
    EXPECT_EQ(summaryText(SummaryKind::History), expected);
}

TEST_F(SummaryPagesTest, AMissingHistoryCodeEndsWithTheTotalsSoFar)
{
    addHistory("001", "VENDAS");
    addHistory("003", "FRETES");
    addEntries({{"20260302", "E", 1000, "001", "001"}, {"20260302", "S", 500, "002", "001"},
                {"20260302", "S", 700, "003", "001"}});
    std::vector<QString> missing;
    std::vector<std::string> body{"", line("VENDAS", "10,00", "0,00")};
    for (const std::string& row : endBlock("10,00", "0,00"))
        body.push_back(row);
    EXPECT_EQ(summaryText(SummaryKind::History, &missing),
              header("Livro de Dudud - Resumo", "   1", kHistoryHead) + rows(body) + "\x12\x0c");
    EXPECT_EQ(missing, (std::vector<QString>{QStringLiteral("002")}));
}

TEST_F(SummaryPagesTest, AMissingFirstCodeLeavesOnlyTheEndBlockFromRow66)
{
    addHistory("003", "FRETES");
    addEntries({{"20260302", "E", 1000, "   ", "001"}, {"20260302", "S", 700, "003", "001"}});
    std::vector<QString> missing;
    std::vector<std::string> body(66, "");
    for (const std::string& row : endBlock("0,00", "0,00"))
        body.push_back(row);
    EXPECT_EQ(summaryText(SummaryKind::History, &missing), rows(body) + "\x12\x0c");
    EXPECT_EQ(missing, (std::vector<QString>{QStringLiteral("   ")}));
}

TEST_F(SummaryPagesTest, AnAccountMissingFromItsRegisterIsNamedAndCounted)
{
    addEntries({{"20260302", "E", 1000, "001", "007"}, {"20260303", "S", 250, "001", "001"},
                {"20260304", "E", 1, "001", "007"}});
    std::vector<std::string> body{"", line("CONTAS DIVERSAS", "0,00", "2,50"),
                                  line("CONTA NAO LOCALIZADA", "10,01", "0,00")};
    for (const std::string& row : endBlock("10,01", "2,50"))
        body.push_back(row);
    const std::string head = "|   C O N T A S" + std::string(81, ' ') + "|    ENTRADA     |     SAIDA      |";
    EXPECT_EQ(summaryText(SummaryKind::Account),
              header("Livro de Dudud - Resumo por Contas", "   1", head) + rows(body) + "\x12\x0c");
}


TEST_F(SummaryPagesTest, TheObjectPathByAccountUsesItsOwnFonts)
{
    addEntries({{"20260302", "E", 1000, "001", "001"}, {"20260303", "S", 250, "001", "007"}});
    const QString pdf = QString::fromStdString((registers_.root() / "summary.pdf").string());
    print::PrintScript printers(print::PrinterDevice{{}, {}, pdf, pdf, 600});
    const SummaryTables tables = open(SummaryKind::Account);
    Sessao::CTITULO.set(kAccountSummaryTitle);
    print::TPrinter prn(kAccountSummaryTitle);
    ASSERT_TRUE(drawSummary(prn, 36, SummaryKind::Account, tables, kFirst, kLast, [](const QString&) {}));
    const print::PrinterFont title{QStringLiteral("Britannic Bold"), 15, 39};
    const print::PrinterFont heading{QStringLiteral("Times New Roman"), 10, 37};
    const print::PrinterFont body{QStringLiteral("Courier New"), 12, 36};
    std::vector<print::PlacedText> texts;
    for (const print::PlacedText& t : prn.placed())
        if (!t.text.startsWith(u'_'))
            texts.push_back(t);
    const std::vector<print::PlacedText> expected{
        {1, title, 1, 2, QString::fromStdString(kCompany)},
        {1, heading, 1, 55, QStringLiteral("Página:   1")},
        {1, heading, 3, 2, QStringLiteral("Vazezar Edura Duvav")},
        {1, heading, 4, 2, kAccountSummaryTitle},
        {1, body, 4, 40, QStringLiteral("Periodo de:01/03/2026 Ate 31/03/2026")},
        {1, body, 6, 1, QStringLiteral("    C O N T A") + QString(66, u' ') + QStringLiteral("ENTRADA            SAIDA")},
        {1, body, 7, 2, QStringLiteral("CONTAS DIVERSAS").leftJustified(40)},
        {1, body, 7, 71, QStringLiteral("           10,00")},
        {1, body, 7, 88, QStringLiteral("            0,00")},
        {1, body, 8, 2, QStringLiteral("CONTA NAO LOCALIZADA")},
        {1, body, 8, 71, QStringLiteral("            0,00")},
        {1, body, 8, 88, QStringLiteral("            2,50")},
        {1, body, 10, 71, QStringLiteral("           10,00")},
        {1, body, 10, 88, QStringLiteral("            2,50")},
    };
    EXPECT_EQ(texts, expected);
}

} // namespace
} // namespace vz::reports
