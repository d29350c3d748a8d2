#include "session/funcoes.h"

#include "platform/os/sound.h"

namespace vz::session {

bool BEEP()
{
    os::sound::tone(1000, 8);
    return true;
}

} // namespace vz::session
