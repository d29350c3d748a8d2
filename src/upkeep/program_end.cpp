/*
 * Holds one replaceable ending in a function-local static. endProgram calls the ending when one is
 * set; otherwise it closes every table and exits with status 0.
 */
#include "upkeep/program_end.h"

#include "platform/table/engine.h"

#include <cstdlib>

namespace vz::upkeep {

namespace {

ProgramEnd& currentEnding()
{
    static ProgramEnd ending;
    return ending;
}

} // namespace

void endProgram()
{
    if (const ProgramEnd& ending = currentEnding()) {
        ending();
        return;
    }
    table::closeAll();
    std::exit(0);
}

ProgramEnd setProgramEnd(ProgramEnd ending)
{
    ProgramEnd previous = std::move(currentEnding());
    currentEnding() = std::move(ending);
    return previous;
}

} // namespace vz::upkeep
