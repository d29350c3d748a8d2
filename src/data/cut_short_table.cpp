/*
 * Detects a table file holding fewer whole records than its header claims, and keeps it under a
 * free damaged name before anything is repaired. cutShort opens the file shared and compares the
 * two counts. keptName probes names until one does not exist. keepWhenCutShort runs the check
 * first, then renames or copies the file and sends the operator an alert with both counts.
 */
#include "data/cut_short_table.h"

#include "platform/io/file_handle.h"
#include "platform/os/paths.h"
#include "platform/table/dbf_file.h"
#include "platform/table/table_error.h"

#include <optional>
#include <string>

namespace vz::data {

namespace fs = std::filesystem;

namespace {

struct Counts {
    std::uint32_t found = 0;
    std::uint32_t promised = 0;
};

// The whole records of the file against its header's count, when fewer.
std::optional<Counts> cutShort(const fs::path& file)
{
    try {
        const auto dbf = table::DbfFile::open(file, table::OpenMode::Shared);
        const Counts counts{dbf->recordCount(), dbf->headerRecordCount()};
        if (counts.found < counts.promised)
            return counts;
    } catch (const table::TableError& error) {
        // A Busy error, meaning the file is held exclusively elsewhere, counts as not cut short;
        // any other table error, Corrupt included, reaches the caller.
        if (error.kind() != table::TableError::Kind::Busy)
            throw;
    }
    return std::nullopt;
}

// The first of "<table>.DANIFICADO", "<table>.DANIFICADO2", ... that is free.
std::string keptName(const TableDef& def, const Folders& folders)
{
    const std::string base = programFile(def, folders, ".DANIFICADO");
    std::string name = base;
    // Numbering starts at 2: with LIVCAIXA.DANIFICADO and LIVCAIXA.DANIFICADO2 taken, the name
    // becomes LIVCAIXA.DANIFICADO3.
    for (int n = 2; fs::exists(os::resolve(name)); ++n)
        name = base + std::to_string(n);
    return name;
}

} // namespace

bool keepWhenCutShort(const TableDef& def, const Folders& folders, const fs::path& file, KeepBy how,
                      Progress& progress)
{
    const std::optional<Counts> counts = cutShort(file);
    if (!counts)
        return false;
    const std::string kept = keptName(def, folders);
    // Not kept, the file is not repaired either: the repair stops here.
    if (how == KeepBy::Moving)
        io::renameFile(file, os::resolve(kept));
    else
        io::copyFile(file, os::resolve(kept));
    progress.tell({Notice::Kind::Alert,
                   kTableCutShort.arg(QString::fromStdString(programFile(def, folders, ".DBF")),
                                      QString::number(counts->found), QString::number(counts->promised),
                                      QString::fromStdString(kept)),
                   QStringLiteral("Atenção")});
    return true;
}

} // namespace vz::data
