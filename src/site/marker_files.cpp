#include "site/marker_files.h"

#include "platform/os/paths.h"

#include <filesystem>

namespace vz::site {

bool markerFilePresent()
{
    for (const char* marker : {R"(C:\desenv.sys)", R"(C:\ftp.sys)"}) {
        std::error_code error;
        if (std::filesystem::exists(os::resolve(marker), error))
            return true;
    }
    return false;
}

} // namespace vz::site
