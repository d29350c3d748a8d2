/*
 * Writes a ZIP archive by holding the library loaded across a create, one order call per file, a
 * compress and a close, so the archive the library keeps survives between those separate calls.
 * Per-file results are mapped back to list positions before the left-out files are reported.
 */
#include "library_calls/zipa.h"

#include "platform/gui/events.h"
#include "platform/gui/msgbox.h"
#include "platform/os/paths.h"
#include "library_calls/bszip_calls.h"
#include "library_calls/library_call.h"

#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace vz::library_calls {
namespace {

QString systemPath(const QString& windowsPath) { return QString::fromStdString(os::resolve(windowsPath).string()); }

// Both separators count, so a\b/c.txt splits at the slash and its bare name is c.txt.
qsizetype lastSeparator(const QString& path) { return path.lastIndexOf(QRegularExpression(QStringLiteral("[\\\\/]"))); }

QString bareName(const QString& path) { return path.mid(lastSeparator(path) + 1); }

// The folder the path names before its file, as written; empty for a bare name.
QString folderOf(const QString& path) { return path.left(std::max<qsizetype>(lastSeparator(path), 0)); }

} // namespace

bool ZIPA(const QString& archive, const QStringList& files)
{
    const QString target = systemPath(archive);
    std::error_code ignored;
    // The old archive is removed first so the library starts a fresh file; removal errors are
    // ignored.
    std::filesystem::remove(target.toStdString(), ignored);
    gui::SYSREFRESH();

    const QString library = QStringLiteral("bszip.dll");
    // Each Z call below loads and unloads the library on its own; this extra load keeps it
    // resident so its archive state persists between them.
    const os::RunTimeLibrary held(libraryFile(library));
    if (!held.loaded()) {
        reportLibraryNotLoaded(library);
        return false;
    }
    ZCREATENEWZIP(target);
    gui::SYSREFRESH();
    // The library numbers the files it took in the order it took them.
    std::vector<qsizetype> ordered;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const std::optional<QString> refused = ZORDERFILE(systemPath(files[i]), bareName(files[i]), 0);
        // Only an empty returned text counts as accepted; a load failure or any text leaves the
        // file out. ordered maps library number k to files[ordered[k]]: with files a, b, c and b
        // refused, ordered is {0, 2} and result 1 belongs to c.
        if (refused && refused->isEmpty())
            ordered.push_back(i);
        gui::SYSREFRESH();
    }
    // Level 2 with every flag 0; an empty returned text means the archive was written.
    const std::optional<QString> failed = ZCOMPRESSFILES(QString(), QString(), 2, 0, 0, QString(), 0);
    const bool written = failed && failed->isEmpty();
    gui::SYSREFRESH();
    std::vector<bool> stored(static_cast<std::size_t>(files.size()), false);
    // Per-file results are read only after a successful write; otherwise every entry stays false
    // and each file is listed as left out.
    for (std::size_t k = 0; written && k < ordered.size(); ++k)
        stored[static_cast<std::size_t>(ordered[k])] = ZGETLASTOPERRESULT(static_cast<int>(k)) == QStringLiteral("ok");
    ZCLOSEZIPFILE();
    gui::SYSREFRESH();

    // An archive whose folder does not exist stores nothing: the folder is named, not the files.
    const QString folder = folderOf(archive);
    std::error_code missing;
    // Only a failed write whose named folder is missing gets the folder message, instead of the
    // file list; a bare archive name skips this check.
    if (!written && !folder.isEmpty() && !std::filesystem::is_directory(systemPath(folder).toStdString(), missing)) {
        gui::MSGALERT(kZipaNotStored.arg(archive) + QStringLiteral("\r\nA pasta ") + folder
                      + QStringLiteral(" não existe."));
        return false;
    }
    QString leftOut;
    for (qsizetype i = 0; i < files.size(); ++i)
        if (!stored[static_cast<std::size_t>(i)])
            leftOut += QStringLiteral("\r\n") + files[i];
    if (!leftOut.isEmpty())
        gui::MSGALERT(kZipaNotStored.arg(archive) + leftOut);
    // Both parts are needed: a written archive may still lack files.
    return written && leftOut.isEmpty();
}

} // namespace vz::library_calls
