#pragma once
// An open libzip archive that is discarded, leaving the file as it was,
// unless close() writes it. An archive opened to be changed is written
// through archive_file_source.h.
#include <QString>

#include <zip.h>

#include <filesystem>

namespace vz::zip {

class ZipHandle {
public:
    ZipHandle(const std::filesystem::path& archive, int flags);
    ~ZipHandle();
    ZipHandle(const ZipHandle&) = delete;
    ZipHandle& operator=(const ZipHandle&) = delete;

    explicit operator bool() const { return zip_ != nullptr; }
    zip_t* get() const { return zip_; }
    // The name of the member at `index`, as stored.
    QString nameAt(zip_uint64_t index) const;
    // Writes the changes (to a new file swapped in at the end); false when that fails.
    bool close();
    // The system's error (errno) behind the last failure; 0 when none was told.
    int systemError() const;

private:
    zip_t* zip_ = nullptr;
};

} // namespace vz::zip
