#pragma once
// The restores of the ribbon's "Copia de Segurança": a chosen archive
// extracted into the data folder, with the warning and the closing messages
// (COPIARES1) or without them (COPIARES2).
#include <QString>

namespace vz::backup {

void COPIARES1();
void COPIARES2();

// The work, given the chosen archive (VDRIVE).
void restoreAll(const QString& vdrive);
void restoreCurrent(const QString& vdrive);

} // namespace vz::backup
