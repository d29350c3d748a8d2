#pragma once
// The ZIP archives of the backups over libzip: every member compressed with
// deflate at level 9, no password. The deflating and the extracting
// (staged_members.h) run on the machine's cores; `progress` hears of each
// file or member, with its 1-based position in the list, in the list's order
// as the work reaches it.
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>

namespace vz::zip {

using FileProgress = std::function<void(const QString& name, int position)>;

// The archive's file name: ".zip" appended when the name has no extension.
std::filesystem::path archiveFileName(const std::filesystem::path& archive);

// Why addFiles wrote no archive.
struct ArchiveFailure {
    enum class Why {
        NothingListed, // the list is empty
        NoFolder,      // the archive's folder does not exist
        Unreadable,    // the archive there cannot be read as one
        NotWritten,    // the disk refused it, with the system's `error` (errno)
    };
    Why why = Why::NotWritten;
    std::filesystem::path folder; // the archive's
    int error = 0;
};

// Adds the listed files (paths relative to `folder`, "\" or "/" between
// folders) to the archive, created when missing, under their stored names
// (member_names.h). A file already stored under the same name, in either
// spelling of separators, is replaced, so the archive holds the newest copy
// of each. A listed file that does not exist or cannot be read is skipped,
// and so is one whose path holds the archive's or is held in it. False when
// the list is empty or the archive cannot be created, opened or written;
// the archive as it was stays whole then, and `failure`, when given, says why.
bool addFiles(const std::filesystem::path& archive, const QStringList& files,
              const std::filesystem::path& folder, const FileProgress& progress, ArchiveFailure* failure = nullptr);

// The member names in archive order; std::nullopt when the archive cannot be read.
std::optional<QStringList> memberNames(const std::filesystem::path& archive);

} // namespace vz::zip
