#pragma once
// The structure checks of the session (its TMAE and TEMP, raising its
// TCTDCRIA): data/criadbf1.h's checks run inside the progress box. A table
// that cannot be rebuilt is told to the operator and ends the program; where
// the ending returns (tests), they return false.

namespace vz::upkeep {

bool CRIADBFE(); // the shared tables
bool CRIADBFF(); // the cash book of the company in TEMP

} // namespace vz::upkeep
