#pragma once
// A company's cash book and registers for the book report tests, with the
// session a report reads (company name, system title, clock), and the bytes
// of the report text file as the tests write them down.
#include "../entries/book_helper.h"
#include "reports/book_frame.h"
#include "support/process_state.h"

#include <string>
#include <utility>
#include <vector>

namespace vz::reports::test {

using entries::test::Entry;

class ReportBook : public entries::test::CompanyBook {
public:
    // Company "01" named kCompany, history codes 001 and 002, the clock at
    // 14:37:09 (report text file "Relatorio Tela EDHAJ.txt").
    ReportBook();
    ~ReportBook();

    // Opens the three tables as the reports do.
    void open() const;
    ReportFolders reportFolders() const;
    // The bytes of a report text file of the working folder (the data folder).
    std::string fileBytes(const QString& name) const;
    // PAGINAS of company 01 as stored, read through a fresh open.
    static int storedPages();
    static void setStoredPages(int pages);
};

// The company name as stored (50 characters).
std::string companyName();

// One row of a page: texts at their columns, blanks between.
std::string row(const std::vector<std::pair<int, std::string>>& items);
// A text padded with blanks to a width (a field as stored).
std::string padded(const std::string& text, int width);

// A text-path page: header rows 1 to 4 (CABE_MAT and the period), then the rows given from row 5.
std::vector<std::string> page(int number, const std::string& title, const std::string& period,
                              const std::vector<std::string>& rows);
// The report text file of the pages: two bytes 18 on the first page's row 0,
// rows joined by CR LF, bytes 18 18 12 between pages, 18 12 at the end.
std::string reportFile(const std::vector<std::vector<std::string>>& pages);

} // namespace vz::reports::test
