#pragma once
// A place for a preview: a fresh working folder with the library folder and
// the preview's resource library in it, its own temporary folder, and report
// text files written into it.
#include "support/process_state.h"
#include "support/temp_folder.h"

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <memory>
#include <vector>

namespace vz::test {

class PreviewPlace {
public:
    // With or without Prev32.dll in the library folder.
    explicit PreviewPlace(bool withLibrary = true);

    // Writes a report text file of these bytes under `name` in the working folder.
    QString writeReport(const QByteArray& bytes, const QString& name = QStringLiteral("Relatorio Tela ABCDE.txt"));
    std::filesystem::path working() const { return folder_.path() / "work"; }
    std::filesystem::path temporary() const { return folder_.path() / "tmp"; }
    // The files now in the temporary folder.
    std::vector<std::filesystem::path> temporaryFiles() const;

private:
    TempFolder folder_;
    std::unique_ptr<ScopedWorkingFolder> inWorking_;
    std::unique_ptr<ScopedEnv> tmpdir_;
};

// A report text of `pages` pages, each of `lines` lines of text; with
// condensed text the pages carry the condensed code from their second line.
QByteArray reportText(int pages, int lines = 3, bool condensed = false);

} // namespace vz::test
