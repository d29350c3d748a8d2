#pragma once
// What the three code lookups (companies, accounts, history texts) share: a
// typed code is filled with leading zeros and sought in the register; the
// chosen record's code and name go into the calling form's two buffers and
// its two controls are redrawn. The table work lives here, apart from the
// list dialog, so tests drive it without a screen.
#include "platform/gui/binding.h"
#include "registers/field_text.h" // zeroFilled, which the lookups use on typed codes

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QWidget;

namespace vz::table {
class WorkArea;
}

namespace vz::registers {

// One register as its lookup sees it.
struct LookupDef {
    std::string alias;     // the work area the caller opened ("emp")
    std::string codeField; // order 1 ("NUMREMP")
    int codeWidth = 0;
    std::string nameField; // order 2 ("RASOEMP")
    int nameWidth = 0;
    std::string passwordField; // companies only: the record has a password when it is not blank

    QString missMessage;           // the check's message before the list opens
    QString listTitle;             // "Consulta de Empresas"
    QStringList orderNames;        // order 1, order 2
    int initialOrder = 1;
    QString codeHeader;            // browse columns
    int codeColumnWidth = 0;
    QString nameHeader;
    int nameColumnWidth = 0;
    QString codeButton;            // "&Numero"
    QString nameButton;            // "No&me"

    // Searches inside the list.
    QString codePrompt;            // "Digite o Nº da empresa"
    QString codeMiss;              // "Numero não Localizado !!!"
    // Companies: the search sets its order before asking, so a cancelled search
    // leaves the list in that order too, and the code input starts blank;
    // otherwise the order is set once the input is confirmed and the code input
    // starts with the current record's code.
    bool orderBeforeAsking = false;
    // The picked code is confirmed by the caller's own check: its code control
    // gets the focus again after a pick.
    bool refocusAfterPick = false;
};

// The calling form's buffers and controls. Controls may be absent (a caller
// without a screen); buffers must be given.
struct LookupCaller {
    gui::Binding<QString> code;
    gui::Binding<QString> name;
    QWidget* codeControl = nullptr;
    QWidget* nameControl = nullptr;
    // Companies: told whether the chosen company has a password.
    std::function<void(bool)> hasPassword;
};

// The real path of a file of the data folder ("\" + TMAE + "\" + name), for
// the lists' bitmaps.
QString dataFolderFile(const QString& name);

// The register's work area, made current; throws table::TableError when the
// caller has not opened it.
table::WorkArea& selectRegister(const LookupDef& def);

// Selects the register in order 1 and seeks the code exactly. A miss leaves
// the area at its end (eof).
bool seekCode(const LookupDef& def, const QString& code);

// The first steps of the check: the typed code, zero-filled when not blank,
// goes back into the caller's buffer and is sought. True when it was found;
// otherwise the area is on its first record in order 1, where the list opens.
bool checkTypedCode(const LookupDef& def, const LookupCaller& caller);

// Copies the current record's code and name (blanks at the end of the table)
// into the caller's buffers, redraws its controls and, for companies, tells it
// whether that company has a password.
void takeCurrent(const LookupDef& def, const LookupCaller& caller);

// The current record's code and name as the screen shows them, padded to
// their widths; blanks at the end of the table.
QString currentCode(const LookupDef& def);
QString currentName(const LookupDef& def);

// Whether the current record has a non-blank password field (companies).
bool currentHasPassword(const LookupDef& def);

// The order box: order 1 for the first name, 2 for the second; the area goes
// to its first record.
void changeOrder(const LookupDef& def, const QString& orderName);

// The list's searches after the operator typed `input`: true and two tones
// when found; otherwise the miss message and the area back on the record it
// was on. The code search zero-fills and seeks exactly in order 1; the name
// search trims, upper-cases and seeks a prefix in order 2.
bool findByCode(const LookupDef& def, const QString& input);
bool findByName(const LookupDef& def, const QString& input);

// The register's name for the code of the current cash entry (the cash book
// open under the alias cai, its field of the register's code name): sought in
// order 1 of the register, put into the caller's name buffer and returned;
// blanks when the code is not there. The cash book is selected again.
QString nameOfEntryCode(const LookupDef& def, const LookupCaller& caller);

} // namespace vz::registers
