#pragma once
// "Conversor Caracteres" as the operator runs it: the tables of
// data/convcara.h opened (one held elsewhere is told), the dialog, the passes.
#include <optional>

namespace vz::upkeep {

// Shows the dialog over the open tables; after Ok the passes run and it
// returns true, leaving the tables open. std::nullopt after Sair (tables
// closed) or when a table is held exclusively elsewhere.
std::optional<bool> CONVCARA1();

} // namespace vz::upkeep
