#pragma once
// The register screens' list reports: the question of the order (accounts and
// history texts), the print dialog, the progress box, the pages on the chosen
// print path and their preview. The pages themselves are in list_pages.h.

namespace vz::registers {

enum class RegisterList { Companies, Accounts, Histories };

// The text path of a list on its register's work area as it stands (opened
// under its alias, in the order wanted): CTITULO, the report text file named
// in CFILE. The company list prints the firm name SRASOEMP and today's date.
// False when the file cannot be made (the caller tells the operator).
// Defined in list_text.cpp, which shows nothing.
bool writeListText(RegisterList list);

// The report buttons of the three register screens, on the screen's register.
// The company list keeps the screen's order.
void CAIXAEMP1REL();
void CONSUCON1REL();
void CONSUHIS1REL();

} // namespace vz::registers
