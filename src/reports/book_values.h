#pragma once
// The values a book's rows are made of: the variables of a report run, one
// entry of the cash book as the reports print it and the sign rules, and how
// the rows write a sequence number, an amount, today's date and a rule.
#include "platform/text/date.h"
#include "platform/text/decimal.h"

#include <QString>

#include <string>

namespace vz::print {
class TPrinter;
}

namespace vz::reports {

// Today by the program's clock (the dialogs' default dates).
text::Date today();

// The variables of a report run.
struct BookState {
    text::Date DATA1;
    text::Date DATA2;
    int TPAG = 0;  // page being written; the first page is TPAG + 1
    int TLIN = 0;  // row of the next line
    int TLANC = 1; // sequence number of the next entry
    text::Decimal ENTRA; // carried sums of the entries and exits printed
    text::Decimal SAIDA;
    text::Decimal SALDO; // opening balance + entries - exits printed
    text::Decimal TSANT; // opening balance
    int INICIO = 0;      // entries drawn on the object path
};

// One entry of the cash book as the reports print it. Texts keep their
// stored width (trailing blanks included).
struct BookEntry {
    text::Date DATAMOV;
    std::string TIPOMOV;
    text::Decimal VALORMO;
    QString HISTOR1;
    QString HISTOR2;
    QString VNOMEHIS; // NOMEHIS of its CODIHIS; blanks when the code is missing

    bool hasHistor1() const;
    bool hasHistor2() const; // a second row
};

// The sign rules: "E" adds VALORMO to ENTRA and SALDO, "S" adds it to SAIDA
// and takes it from SALDO, any other type changes nothing.
void applySigns(BookState& state, const BookEntry& entry);
// TLANC as six digits with leading zeros ("******" past 999999).
QString sequenceNumber(int TLANC);
// A value in an "@E" picture ("@E 999,999,999.99"): asterisks when it does not fit.
QString amount(const QString& picture, const text::Decimal& value);

// A rule: "_" as many as the page is wide in printer pixels, from the column on.
void drawRule(print::TPrinter& prn, int row, int column);

} // namespace vz::reports
