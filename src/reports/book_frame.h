#pragma once
// The frame every book report runs on: its three tables, the period check,
// the entries of a period, the page loops of both print paths and the sign
// rules. A report describes its rows as data in a BookLayout (column box,
// carried-in and carried-forward lines, entry rows, end block, and the object
// path's heads and columns); the frame places the page header, counts the
// rows and breaks the pages (print::Paginator).
//
// A report's work, apart from its dialog (the entry function shows the
// dialog, the messages and the previews):
//
//   openReportTables(folders)                  cai, his (or con), emp, shared
//   periodHasEntries(DATA1, DATA2)             false: kNoEntriesInPeriod
//   FUNCIMP(), the report's own preparation (TSANT...), GERAPREV()
//   text path:   writeBookText(layout, state, order)   -> the report text file
//   object path: drawBookPages(printer, layout, state, order), then PRINTEND
//
// Text path page (rows of the report text file): CABE_MAT on rows 1 to 3, the
// period on row 4, the layout's column box on rows 5 to 7, its carried-in
// line when it writes one, then the entries from the row it leaves; once an
// entry leaves the next row at 58 or more, the carried-forward block stands
// on that row and the next entry begins a page. The end block
// follows the last entry on the same page, also after a final carried-forward
// block (rows 63 on).
//
// Object path page (grid of the printer object, four fonts 12 points high):
// the company name, "Página:", TSIS, CTITULO and the period on rows 1 to 4,
// a rule on row 4, the heads and a rule on row 5, the body from row 6; the
// carried-forward lines once the next row is 59 or more; the end block moved
// to the foot of the last page (normally from row 58), after a final
// carried-forward line directly below it.
#include "platform/print/printer_object.h"
#include "platform/text/date.h"
#include "platform/text/decimal.h"
#include "reports/book_columns.h"
#include "reports/book_values.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vz::print {
class TDosPrn;
}
namespace vz::data {
struct TableDef;
}

namespace vz::reports {

// Where a report's tables lie: SEMPRE06 and HISTORIC (or CONTAS) in the data
// folder, LIVCAIXA in the company folder (they may be the same folder).
struct ReportFolders {
    std::filesystem::path data;
    std::filesystem::path company;
};
// The folders of the session's company (TMAE, TEMP).
ReportFolders sessionReportFolders();

// The table of work area 2: the history texts (his), or the accounts (con)
// for the summary by account.
enum class SecondTable { History, Accounts };

// Opens LIVCAIXA as cai, HISTORIC as his (or CONTAS as con) and SEMPRE06 as
// emp, shared, in work areas 1 to 3 (replacing what they held; other areas
// stay open), each with its own index file, and selects cai. False, with every table closed, when another process holds
// one of them exclusively (kExclusiveInUse, titled kInformation).
bool openReportTables(const ReportFolders& folders, SecondTable second = SecondTable::History);

// Opens one table of `folder` shared in work area `number` (closing what the
// area held) under its alias, with its own index file in order 1. False when
// another process holds it exclusively.
bool openReportTable(int number, const std::filesystem::path& folder, const data::TableDef& def);

// Whether cai holds an entry dated DATA1 to DATA2 (read in order 2).
bool periodHasEntries(const text::Date& DATA1, const text::Date& DATA2);

// The opening balance of the official book and the check copy: every entry
// dated before DATA1 (order 1), "E" amounts less "S" amounts, each amount and
// both sums rounded to two decimals.
text::Decimal openingBalance(const text::Date& DATA1);

// The messages of the book reports.
inline const QString kNoEntriesInPeriod = QStringLiteral("Neste Periodo não existem Lançamentos a serem impressos");

// The four fonts of the object path, from NTAM.
struct BookFonts {
    print::PrinterFont title;   // "Britannic Bold", NTAM + 3
    print::PrinterFont heading; // "Times New Roman", NTAM + 1
    print::PrinterFont period;  // "Arial", NTAM
    print::PrinterFont body;    // "Courier New", NTAM
};
BookFonts bookFonts(int NTAM);

// Columns of an entry on the object path's grid; 0 leaves a text out.
struct ObjectEntryColumns {
    int date;
    int sequence;
    int name;    // the history name
    int histor1; // when not empty
    int histor2; // on the second row
    int entries; // the amount of an "E"
    int exits;   // the amount of an "S"
    int balance; // SALDO after the sign rules, on the last row
};
// The entry's rows on the object path (official book, check copy, ledger):
// the date, sequence number, history name and HISTOR1 on row TLIN, HISTOR2 on
// the next row when not empty, the amount in "@E 999,999,999.99" on the last
// row (TLIN left there), the sign rules, then the balance on that row.
void drawEntryRows(print::TPrinter& prn, BookState& state, const BookEntry& entry, const ObjectEntryColumns& at);

// The text path of a book as data (rows of the report text file).
struct TextBook {
    Block row4;          // the report's own items of row 4, before the frame's period
    Block columnBox;     // rows 5 to 7
    CarriedIn carriedIn; // from row 8; the entries then begin on row 10, else on row 8
    EntryColumns entry;
    Block carriedForward; // three rows, from the row after an entry
    Block endBlock;       // from the row after the last entry
};

// The object path of a book as data (grid of the printer object).
struct ObjectBook {
    int (*fontWidth)(int nLogPixelX); // NTAM for the printer's resolution (sessionFontWidth)
    int leftColumn;                   // of the header and the rules
    QString heads;                    // the column heads
    Block header;                     // the report's own header items, in the heading font
    int periodRow;                    // the period, in the period font
    int headsRow;     // the heads, a rule on the row above and on theirs; the body from the next row
    int footRow;      // an entry leaving the next row there or below is followed by the carried-forward lines
    int carryAdvance; // the rows the next row moves on after them
    int endRowBack;   // the end block stands on the next row after the last entry, row 59 at the least, less this
    CarriedIn carriedIn; // on the first body row; the entries then begin a row lower
    ObjectEntryColumns entry;
    Block carriedForward;
    Block endBlock;
};

// What a book report gives the frame: its rows on both paths.
struct BookLayout {
    TextBook text;
    ObjectBook object;
};

// NTAM for the printer's resolution as the session keeps it (RESOLUCAO_IMPRESSORA).
int sessionFontWidth(int nLogPixelX);

// Calls `each` for every entry of cai dated DATA1 to DATA2, in the order given
// (order 2 starts at DATA1 and stops after DATA2). The entry's history name is
// read from his, order 1.
void forEachEntryOfPeriod(int order, const text::Date& DATA1, const text::Date& DATA2,
                          const std::function<void(const BookEntry&)>& each);

// The first rows of a text-path page: normal pitch, CABE_MAT with TPAG (raised
// by 1), condensed pitch, `row4` (the report's own items of row 4, before the
// period), the period on row 4.
void textPageTop(print::TDosPrn& prn, BookState& state, const std::function<void()>& row4 = {});
// The text path's page header: textPageTop, the column box, TLIN 8 and the
// carried-in line (TLIN 10 after it).
void textPageBegin(print::TDosPrn& prn, const BookLayout& layout, BookState& state);

// The text path of a report: CFILE from VVIDEO, the pages of every entry of
// the period in `order`, the end block. The file's name, or std::nullopt when
// it cannot be created (kPrinterNotReady).
std::optional<QString> writeBookText(const BookLayout& layout, BookState& state, int order);

// The object path's pages on `prn` up to the last PAGEEND; NTAM is set from
// the printer. False when the printer cannot be used
// (kPrinterNotReady); the caller then closes the box, else calls PRINTEND.
bool drawBookPages(print::TPrinter& prn, const BookLayout& layout, BookState& state, int order);

} // namespace vz::reports
