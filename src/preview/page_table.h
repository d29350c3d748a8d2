#pragma once
// The preview's page table: one record per page of a report text file
// (PAGINA N 5, TEXT M), a table of its own with its memo file in the temporary
// folder, opened exclusively under the alias TXTP (TXTP002, TXTP003... while
// that one is in use). The pages live in the table, not in memory.
#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>

namespace vz::table {
class WorkArea;
}

namespace vz::preview {

class LineReader;

// The memo file extension of a table driver: ".FPT" for a name holding
// "DBFCDX" ("DBF" counting as "DBFNTX"), ".DBT" for any other.
QString CMEMOEXT(std::string_view driver = "DBFCDX");

// "TXTP" when no work area uses it, else "TXTP" + the first free of 002, 003...
std::string freePageAlias();

struct PageTable {
    std::string alias;
    QString dbfFile;  // full name of the table file
    QString memoFile; // full name of its memo file
    table::WorkArea* area = nullptr;
};

// Creates the page table under a new name in `folder` (which ends with "/")
// and opens it exclusively in a new work area under a free alias.
PageTable createPageTable(const QString& folder);

// Appends one record per page of the report text: each line followed by five
// blanks and CR LF, a page ending with the line that holds the form feed.
// Text after the last form feed is dropped. Returns the number of pages.
int fillPages(LineReader& reader, table::WorkArea& area, const QByteArray& formFeed);

// Closes the page table and erases its two files.
void erasePageTable(const PageTable& pages);

} // namespace vz::preview
