/*
 * Builds library paths from the session's DLL folder and shows the single alert used when a
 * library or its function does not load.
 */
#include "library_calls/library_call.h"

#include "platform/gui/msgbox.h"
#include "platform/os/paths.h"
#include "session/sessao.h"

namespace vz::library_calls {

std::filesystem::path libraryFile(const QString& name)
{
    return os::resolve(session::Sessao::CDLL.get() + name);
}

void reportLibraryNotLoaded(const QString& name)
{
    gui::MSGALERT(QStringLiteral("Error code: 0 loading ") + name);
}

} // namespace vz::library_calls
