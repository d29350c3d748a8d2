#pragma once
// The calculator dialog "Calculadora": an adding machine with a paper tape
// whose result "Colar" pastes into the numeric field it was opened from.
namespace vz::gui {
class TGet;
}

namespace vz::calculator {

// Runs the dialog modally. After "Colar" the result goes into `field` (when
// given) and the field is redrawn. Always true.
bool MSGCALC(gui::TGet* field);

} // namespace vz::calculator
