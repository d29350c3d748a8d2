#pragma once
// The index routines of the session (its TMAE and TEMP): the checks and
// rebuilds of data/indexa.h run inside the progress box. A table in use
// elsewhere is told to the operator and ends the program; where the ending
// returns (tests), they return false, and true otherwise.

namespace vz::upkeep {

bool CRIACDX();    // rebuilds the shared indexes when one needs it
bool CRIACDXEMP(); // rebuilds the company's index when it needs it
bool APAGACDX();
bool APAGACDXEMP();
bool SEL_EXCL();
bool SEL_EXCLEMP();
bool INDEXAR();    // the shared rebuild inside the progress box
bool INDEXAREMP(); // the company's rebuild inside it (also the ribbon's "Reorganizar")

// Closes all tables, then packs and reindexes the company's book under the
// progress box: the rebuild that ends a period close or restore. The
// exclusive-use test comes before the index file is erased, so a book in use
// elsewhere keeps its index (the program ends with the rebuild's message).
void INDEXAR2();

} // namespace vz::upkeep
