// The library's one export, with C linkage so that the program finds it by name.
#include "dllinsce/dllinsce.h"
#include "dllinsce/registration.h"

extern "C" int32_t ConsisteInscricaoEstadual(const char* registration, const char* state)
{
    if (state == nullptr)
        return IE_UNKNOWN_STATE;
    if (registration == nullptr)
        return vz::dllinsce::checkRegistration("", state);
    return vz::dllinsce::checkRegistration(registration, state);
}
