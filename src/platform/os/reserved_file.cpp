#include "platform/os/reserved_file.h"

#include "platform/os/paths.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vz::os {

Reservation reserveFile(const std::filesystem::path& file)
{
    std::error_code error;
    if (std::filesystem::exists(resolve(QString::fromStdString(file.string())), error))
        return Reservation::Taken;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? Reservation::Taken : Reservation::Failed;
    ::close(fd);
    return Reservation::Created;
}

} // namespace vz::os
