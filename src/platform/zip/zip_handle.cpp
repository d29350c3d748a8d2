#include "platform/zip/zip_handle.h"

namespace vz::zip {

ZipHandle::ZipHandle(const std::filesystem::path& archive, int flags)
{
    int error = 0;
    zip_ = zip_open(archive.c_str(), flags, &error);
}

ZipHandle::~ZipHandle()
{
    if (zip_)
        zip_discard(zip_);
}

bool ZipHandle::close()
{
    if (!zip_)
        return false;
    const bool written = zip_close(zip_) == 0;
    if (written)
        zip_ = nullptr;
    return written;
}

} // namespace vz::zip
