#pragma once
// The movement screen's entry operations: include a series of entries,
// alter, view and delete the entry under the browse's cursor. The forms only
// gather values; entry_save.h does the writing.
namespace vz::gui {
class TXBrowse;
}

namespace vz::entries {

void CONSUCAI1INC(gui::TXBrowse& browse);
void CONSUCAI1ALT(gui::TXBrowse& browse);
void CONSUCAI1VIS(gui::TXBrowse& browse);
void CONSUCAI1EXC(gui::TXBrowse& browse);

} // namespace vz::entries
