#pragma once
// The archive file as the libzip source of an archive being changed. The new
// archive is written into a scratch file beside it, named and held as the
// table engine's scratch files (io::siblingTempPath) while it is written,
// and renamed over the archive once whole: a writer stopped midway leaves a
// scratch file that no process holds, which removeLeftovers() takes away,
// and a live writer's is never taken for one.
#include <QString>

#include <zip.h>

#include <filesystem>
#include <functional>

namespace vz::zip {

// A new source; nullptr, with `error` set, when it cannot be made.
zip_source_t* archiveFileSource(const std::filesystem::path& archive, zip_error_t* error);

// Removes what stopped writers left beside the archives of `folder` whose
// file names `ours` accepts, when no process holds it: our scratch files, and
// the temporaries "<archive>.XXXXXX" (six letters or digits) that libzip's
// own writer made before this source wrote our archives.
void removeLeftovers(const std::filesystem::path& folder, const std::function<bool(const QString& archive)>& ours);

} // namespace vz::zip
