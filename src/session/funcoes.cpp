#include "session/funcoes.h"

#include "platform/os/sound.h"
#include "platform/table/engine.h"

namespace vz::session {

bool TRAVAREG()
{
    table::WorkArea* area = table::current();
    return area && area->rlock();
}

bool BEEP()
{
    os::sound::tone(1000, 8);
    return true;
}

} // namespace vz::session
