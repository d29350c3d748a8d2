#pragma once
// The movement screen of the current company's cash book (DLG_MOVICAIXA): the
// browse with entries and exits in separate columns and the nine buttons.
namespace vz::gui {
class TXBrowse;
}

namespace vz::entries {

// The screen: opens the tables, runs the dialog modally, closes all tables.
void CONSUCAI1();

// The screen's own operations, each given the browse.
void CONSUCAI1TOT(gui::TXBrowse& browse);
void CONSUCAI1FIL(gui::TXBrowse& browse);
void CONSUCAI1PES(gui::TXBrowse& browse);
void CONSUCAI1REL(gui::TXBrowse& browse);

} // namespace vz::entries
