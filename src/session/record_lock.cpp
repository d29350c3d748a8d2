#include "session/record_lock.h"

#include "platform/table/engine.h"

namespace vz::session {

bool TRAVAREG()
{
    table::WorkArea* area = table::current();
    return area && area->rlock();
}

} // namespace vz::session
