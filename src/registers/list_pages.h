#pragma once
// The pages of the register lists (companies, accounts, history texts) on
// both print paths, apart from their questions, print dialog and preview.
// Each writer reads the register's work area in its active order from its
// first record to its end.
#include <QDate>
#include <QString>

#include <string>

namespace vz::print {
class TDosPrn;
class TPrinter;
struct PrinterFont;
} // namespace vz::print

namespace vz::table {
class WorkArea;
}

namespace vz::registers {

// The fonts of the object path, on the basis width `ntam` (printer pixels).
print::PrinterFont listTitleFont(int ntam);   // "Britannic Bold"
print::PrinterFont listHeadingFont(int ntam); // "Times New Roman"
print::PrinterFont listBodyFont(int ntam);    // "Arial"

// What the company list prints besides the register: the firm that keeps the
// books (first row of each page) and the date of the list.
struct CompanyListHeader {
    QString firm;
    QDate today;
};

// The account or history register as its list reads it.
struct CodedList {
    std::string codeField; // "CODICON"
    std::string nameField; // "NOMECON"
    bool withType = false; // history texts: TIPOMOV at column 56
};

// Text path. The company list: a header of its own and seven rows per company,
// eight companies a page. The account and history lists: CABE_MAT headers (the
// current company, TSIS, CTITULO), one row per record, 53 a page, and a closing
// rule.
void writeCompanyList(print::TDosPrn& prn, table::WorkArea& companies, const CompanyListHeader& header);
void writeCodedList(print::TDosPrn& prn, table::WorkArea& reg, const CodedList& list);

// Object path, on the printer object's grid with the fonts of `ntam`: ten
// companies a page; 55 accounts or history texts a page under the heading of
// the current company `company`.
void drawCompanyList(print::TPrinter& prn, int ntam, table::WorkArea& companies, const CompanyListHeader& header);
void drawCodedList(print::TPrinter& prn, int ntam, table::WorkArea& reg, const CodedList& list,
                   const QString& company, const QDate& today);

} // namespace vz::registers
