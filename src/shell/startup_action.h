#pragma once
// What the start-up does after one of its checks.

namespace vz::shell {

enum class StartupAction {
    Continue,   // go on with the next step
    EndProgram, // the program ends here, before any table is opened
};

} // namespace vz::shell
