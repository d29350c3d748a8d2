#pragma once
// The text of the browse's "Histórico e Complemento" column.
#include <QString>

namespace vz::entries {

// For the current entry of cai: the history name of its code (sought in his,
// order 1; blank when missing), trimmed, a blank, HISTOR1 in its full width,
// then HISTOR2, the whole trimmed. Leaves cai selected and his in order 1.
QString MOSTHIST();

} // namespace vz::entries
