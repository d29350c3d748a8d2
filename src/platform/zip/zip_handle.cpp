#include "platform/zip/zip_handle.h"

#include "platform/zip/archive_file_source.h"

namespace vz::zip {

ZipHandle::ZipHandle(const std::filesystem::path& archive, int flags)
{
    // Reads and writes alike go through the table engine's file handle (and
    // so through the file system in use).
    zip_error_t error;
    zip_error_init(&error);
    if (zip_source_t* source = archiveFileSource(archive, &error)) {
        zip_ = zip_open_from_source(source, flags, &error);
        if (!zip_)
            zip_source_free(source);
    }
    zip_error_fini(&error);
}

ZipHandle::~ZipHandle()
{
    if (zip_)
        zip_discard(zip_);
}

QString ZipHandle::nameAt(zip_uint64_t index) const
{
    const char* name = zip_get_name(zip_, index, ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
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

int ZipHandle::systemError() const
{
    return zip_ ? zip_error_code_system(zip_get_error(zip_)) : 0;
}

} // namespace vz::zip
