#pragma once
// The session variables that the table routines read and raise (TMAE, TEMP,
// TCTDCRIA), taken straight from the memory-variable registry where the
// shell's session keeps them.
#include "data/caminhos.h"

namespace vz::data {

Folders sessionFolders();
int checkCounter();              // TCTDCRIA
void setCheckCounter(int value);

} // namespace vz::data
