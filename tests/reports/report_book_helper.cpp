#include "report_book_helper.h"

#include "data/table_defs.h"
#include "platform/os/clock.h"
#include "platform/table/engine.h"
#include "session/sessao.h"

#include <QDateTime>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vz::reports::test {

std::string companyName() { return padded("EMPRESA DEMONSTRACAO", 50); }

ReportBook::ReportBook()
{
    session::Sessao::reset();
    session::Sessao::VNUMREMP.set(QStringLiteral("01"));
    session::Sessao::VRASOEMP.set(QString::fromStdString(companyName()));
    session::Sessao::TSIS.set(QStringLiteral("Vazezar Edura Duvav"));
    os::clock::setFixed(QDateTime(QDate(2016, 5, 2), QTime(14, 37, 9)));
    add(data::HISTORIC(), {{"CODIHIS", QStringLiteral("001")}, {"NOMEHIS", QStringLiteral("VENDAS A VISTA")}});
    add(data::HISTORIC(), {{"CODIHIS", QStringLiteral("002")}, {"NOMEHIS", QStringLiteral("PAGAMENTO FORNECEDOR")}});
}

ReportBook::~ReportBook() { os::clock::useRealTime(); }

ReportFolders ReportBook::reportFolders() const { return {dataFolder(), dataFolder() / "EMP01"}; }

void ReportBook::open() const
{
    if (!openReportTables(reportFolders()))
        throw std::runtime_error("the report's tables could not be opened");
}

std::string ReportBook::fileBytes(const QString& name) const
{
    std::ifstream in(dataFolder() / name.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int ReportBook::storedPages()
{
    table::WorkArea* area = table::use(tablePath(data::SEMPRE06()), "READING", table::OpenMode::Shared);
    area->goTop();
    const int pages = static_cast<int>(area->get("PAGINAS").decimal().cents() / 100);
    table::closeArea("READING");
    return pages;
}

void ReportBook::setStoredPages(int pages)
{
    table::WorkArea* area = table::use(tablePath(data::SEMPRE06()), "WRITING", table::OpenMode::Shared);
    area->goTop();
    area->rlock();
    area->put("PAGINAS", table::Value(text::Decimal(pages)));
    area->commit();
    table::closeArea("WRITING");
}

std::string row(const std::vector<std::pair<int, std::string>>& items)
{
    std::string out;
    for (const auto& [column, text] : items) {
        if (static_cast<int>(out.size()) > column)
            throw std::logic_error("overlapping texts in an expected row");
        out.append(static_cast<std::size_t>(column) - out.size(), ' ');
        out += text;
    }
    return out;
}

std::string padded(const std::string& text, int width)
{
    return text + std::string(static_cast<std::size_t>(width) - text.size(), ' ');
}

std::vector<std::string> page(int number, const std::string& title, const std::string& period,
                              const std::vector<std::string>& rows)
{
    std::string pageNumber = std::to_string(number);
    pageNumber.insert(0, 4 - pageNumber.size(), ' ');
    std::vector<std::string> out{
        "",
        row({{1, companyName()}}) + "\x0f",
        row({{1, "Vazezar Edura Duvav"}, {105, "Pagina:" + pageNumber}}),
        row({{1, title}}) + "\x0f",
        period,
    };
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

std::string reportFile(const std::vector<std::vector<std::string>>& pages)
{
    std::string out = "\x12\x12";
    for (std::size_t p = 0; p < pages.size(); ++p) {
        for (std::size_t r = 0; r < pages[p].size(); ++r) {
            if (r > 0)
                out += "\r\n";
            out += pages[p][r];
        }
        out += p + 1 < pages.size() ? "\x12\x12\x0c" : "\x12\x0c";
    }
    return out;
}

} // namespace vz::reports::test
