/*
 * Turns a table::TableError into the operator's message and into the crash report's description,
 * and runs main-window features so that a table error ends in a message box and closed tables.
 * tableErrorText picks the text from the error's kind and from whether the file is an index. It
 * names the file the way the program names it. The other functions here build on that text, and
 * runGuarded shows it and then calls closeTablesAfterError.
 */
#include "crash/table_error_report.h"

#include "crash/crash_handler.h"

#include "data/table_defs.h"
#include "platform/gui/msgbox.h"
#include "platform/os/paths.h"
#include "platform/table/engine.h"

#include <filesystem>

namespace vz::crash {

namespace {

namespace fs = std::filesystem;

bool isIndex(const fs::path& file)
{
    // The comparison ignores case, so "x.cdx" counts as an index too; an empty path has an empty
    // extension and is not one.
    return QString::fromStdString(file.extension().string()).compare(QStringLiteral(".CDX"), Qt::CaseInsensitive) == 0;
}

// "\DUDUD\EMP01\LIVCAIXA.DBF" for a file below the drive's root, else the path as it is.
QString programName(const fs::path& file)
{
    if (file.empty())
        return kSomeDataFile;
    const fs::path relative = file.lexically_normal().lexically_relative(os::driveRoot());
    // lexically_relative gives an empty path when the two paths cannot be related, and a leading
    // ".." when the file lies outside the drive root; both keep the full path.
    if (relative.empty() || *relative.begin() == "..")
        return QString::fromStdString(file.string());
    return QLatin1Char('\\') + QString::fromStdString(relative.generic_string()).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// An index is named by its table: the operator knows tables, not index files.
QString tableOfIndex(const fs::path& index)
{
    fs::path table = index;
    // The path is copied because replace_extension changes it in place.
    return programName(table.replace_extension(".DBF"));
}

bool bookIndex(const fs::path& index)
{
    // Only an index whose stem is LIVCAIXA's name, in any case, gets the text that points to
    // "Reorganizar"; every other index gets the register text.
    return QString::fromStdString(index.stem().string())
               .compare(QString::fromStdString(data::LIVCAIXA().name), Qt::CaseInsensitive) == 0;
}

} // namespace

QString tableErrorText(const table::TableError& error)
{
    const fs::path& file = error.file();
    const bool index = isIndex(file);
    const QString name = index ? tableOfIndex(file) : programName(file);
    switch (error.kind()) {
    case table::TableError::Kind::Corrupt:
        if (index)
            return (bookIndex(file) ? kBookIndexDamaged : kRegisterIndexDamaged).arg(name);
        return kTableDamaged.arg(name);
    case table::TableError::Kind::Busy:
        return (index ? kIndexBusy : kTableBusy).arg(name);
    case table::TableError::Kind::NotFound:
        // Unlike Corrupt and Busy, these kinds name the index file itself, not its table.
        return kFileNotFound.arg(programName(file));
    case table::TableError::Kind::Io:
        if (!error.reason().empty())
            return kFileUnreadableBecause.arg(programName(file), QString::fromStdString(error.reason()));
        return kFileUnreadable.arg(programName(file));
    case table::TableError::Kind::Usage:
        break;
    }
    return kFileMisused.arg(programName(file));
}

std::string tableErrorDescription(const table::TableError& error)
{
    QString text = tableErrorText(error);
    // The closing full stop is dropped so the bracketed engine text follows the sentence, as in
    // "…não pode ser lido (engine text)".
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.toStdString() + " (" + error.what() + ")";
}

void reportTableError(const table::TableError& error, AfterError after)
{
    QString text = tableErrorText(error);
    if (after == AfterError::ProgramEnds)
        text += QStringLiteral("\r\n") + kProgramEnds;
    gui::MSGSTOP(text, kTableErrorTitle);
}

void closeTablesAfterError()
{
    // Each failed close has already dropped its table: the loop ends.
    for (;;) {
        try {
            table::closeAll();
            return;
        } catch (const table::TableError&) {
        }
    }
}

bool runGuarded(const std::function<void()>& feature)
{
    try {
        feature();
        return true;
    } catch (const table::TableError& error) {
        // Busy is contention and skips ERRORDIALOG; any other table error goes to ERRORDIALOG
        // before the stop box and the close.
        if (error.kind() != table::TableError::Kind::Busy)
            ERRORDIALOG(std::current_exception());
        reportTableError(error, AfterError::GoOn);
        closeTablesAfterError();
        return false;
    } catch (...) {
        ERRORDIALOG(std::current_exception());
    }
}

} // namespace vz::crash
