#pragma once
// The opening of the run and the change of company: which company to work on,
// its password, its files checked, then the main window.
#include "registers/lookup.h"

#include <QString>

class QWidget;

namespace vz::shell {

// Completes the session, checks the shared tables and their indexes, asks for
// the company (and its password), checks its cash book and runs the main
// window. Returns when the main window has closed, or at once when the company
// register cannot be opened or the dialog ends without a company.
void ABERTURA1();

// The company password: asked until it matches when the chosen company
// (VNUMREMP) has one. " &Sair " ends the program; false when it did (and the
// ending returned, as it does in tests), true once the company may open.
bool ENTRADA();

// The change of company from the main window: the current company (number,
// name, folder, window title) is replaced as a whole, or stays as it was.
void ABERTURA2();

// The machine's address for the dialogs' captions, padded to 15 characters;
// "0.0.0.0" when its own name does not resolve. Without sockets: the box
// "Erro na Autenticação de TCP/IP" and "#Error".
QString TCPIP();

// What the two company dialogs are built from (tests drive them through these).

// The company lookup bound to the current company (VNUMREMP, VRASOEMP,
// TEMSENHA) and to the dialog's two controls, when given.
registers::LookupCaller companyCaller(QWidget* numberControl = nullptr, QWidget* nameControl = nullptr);

// Opens the company register shared under the alias emp with its index file;
// false after the message "Arquivo está em uso em modo exclusivo" when another
// process holds it.
bool openCompanyRegister();

enum class CompanyDialog { Opening, Change };
// Runs the opening or the change-company dialog; true when Ok was pressed.
bool runCompanyDialog(CompanyDialog kind);

// After Ok: the number is checked against the register again, so that the
// company that opens, and whether it has a password, come from its record as
// it is now. False (after the message) when the number is blank.
bool confirmChosenCompany();

// Opens the company now in VNUMREMP: its password, its folder (TEMP) and its
// cash book and index checked. False when the program was ended on the way.
bool openChosenCompany();

} // namespace vz::shell
