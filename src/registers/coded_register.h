#pragma once
// The pattern the accounts and the history-text registers share: a code of
// three digits, a name, and for history texts the type of movement. Their
// forms keep their working values to themselves, so the history forms run
// from the history lookup list inside another form leave that form's
// buffers, record position and Ok flag as they were.
#include "registers/register_def.h"

#include <QString>

namespace vz::registers {

struct CodedRegister {
    RegisterDef def;
    QString screenTitle;  // "Cadastro de Contas"
    QString includeTitle; // "Cadastro de Conta - Incluir"
    QString alterTitle;   // "Cadastro de contas - Alterar"
    QString viewTitle;    // "Cadastro de contas - Visualizar"
    bool withType = false; // history texts: TIPOMOV, "E" or "S"
    void (*report)() = nullptr; // the screen's list report
};

// The type box's entries (TTIPOMOV); the stored type is the first letter.
const QStringList& TTIPOMOV();

void includeCoded(const CodedRegister& reg);
void alterCoded(const CodedRegister& reg);
void viewCoded(const CodedRegister& reg);
void deleteCoded(const CodedRegister& reg);
void screenCoded(const CodedRegister& reg);

} // namespace vz::registers
