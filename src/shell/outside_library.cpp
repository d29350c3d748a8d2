#include "shell/outside_library.h"

#include "platform/gui/msgbox.h"
#include "platform/os/paths.h"

#include <dlfcn.h>

namespace vz::shell {

OutsideLibrary::OutsideLibrary(const QString& windowsPath, const QString& shownName)
{
    // Always the file of the DLL folder, never a library of the same name
    // found along the system's search path.
    const std::filesystem::path file = std::filesystem::absolute(os::resolve(windowsPath));
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        gui::MSGALERT(QStringLiteral("Error code: 0 loading ") + shownName);
}

OutsideLibrary::~OutsideLibrary()
{
    if (handle_)
        dlclose(handle_);
}

void* OutsideLibrary::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

} // namespace vz::shell
