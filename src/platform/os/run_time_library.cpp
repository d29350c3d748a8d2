#include "platform/os/run_time_library.h"

#include <dlfcn.h>

namespace vz::os {

RunTimeLibrary::RunTimeLibrary(const std::filesystem::path& file)
{
    // An absolute path, so that the loader takes exactly this file and never
    // searches its own folders for the name.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    if (!error)
        handle_ = dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL);
}

RunTimeLibrary::~RunTimeLibrary()
{
    if (handle_)
        dlclose(handle_);
}

void* RunTimeLibrary::function(const char* name) const
{
    return handle_ ? dlsym(handle_, name) : nullptr;
}

} // namespace vz::os
