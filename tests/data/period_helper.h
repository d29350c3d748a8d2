#pragma once
// A company whose book and history texts carry their index files, ready for
// the period close and restore, and what the tests read back from them.
#include "data_helper.h"

#include "platform/text/decimal.h"

#include <string>
#include <vector>

namespace vz::data::test {

class PeriodTest : public DataFolderTest {
protected:
    void SetUp() override;

    // The book with these rows and HISTORIC with those, both with their index files.
    void makeBook(const std::vector<Row>& rows, const std::vector<Row>& historic = {});
    std::filesystem::path bookFile() const { return companyFolder() / "LIVCAIXA.DBF"; }
    std::filesystem::path backupFile() const { return companyFolder() / "bkpcaixa.dbf"; }
    // Visible rows of the book / of the backup, in record order.
    std::vector<Row> book() const;
    std::vector<Row> backup() const;
    // The names (namesOf) of the book's and the backup's entries together, sorted.
    std::vector<std::string> everywhere() const;
};

// An entry: date "yyyymmdd", type, amount, HISTOR1 naming it.
Row entry(const std::string& date, const std::string& type, const std::string& amount, const std::string& name);
// The balance of rows: "E" adds, "S" takes away.
text::Decimal balanceOf(const std::vector<Row>& rows);
// HISTOR1 of the rows that are not carried-balance entries, sorted.
std::vector<std::string> namesOf(const std::vector<Row>& rows);
std::vector<Row> carriedOf(const std::vector<Row>& rows);

} // namespace vz::data::test
