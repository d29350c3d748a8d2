/*
 * Works out from a restore's member names which indexed tables it replaces, then erases their .CDX
 * index files before the swap and rebuilds them after it. A member at the top level that names any
 * shared table marks the whole shared set. A member one folder deep that names the LIVCAIXA table
 * adds that folder, upper-cased, as a company. eraseIndexes and rebuildIndexes both take that
 * result and the data folder tmae, and only act on what it marks.
 */
#include "backup/restored_indexes.h"

#include "data/indexa.h"
#include "upkeep/progress_box.h"
#include "data/table_defs.h"
#include "platform/table/engine.h"
#include "platform/zip/member_names.h"

#include <algorithm>
#include <system_error>

namespace vz::backup {

namespace {

bool namesTable(const QString& file, const data::TableDef& def)
{
    return file.compare(QString::fromStdString(def.name) + QStringLiteral(".DBF"), Qt::CaseInsensitive) == 0;
}

void eraseIndex(const data::TableDef& def, const data::Folders& folders)
{
    // Errors are ignored, since an index that is already missing leaves the wanted state.
    std::error_code ignored;
    std::filesystem::remove(data::tableFile(def, folders, ".CDX"), ignored);
}

bool exists(const data::TableDef& def, const data::Folders& folders)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(data::tableFile(def, folders, ".DBF"), ignored);
}

} // namespace

RestoredIndexes restoredIndexes(const QStringList& members)
{
    RestoredIndexes restored;
    const auto shared = data::sharedTables();
    for (const QString& member : members) {
        const QStringList parts = zip::normalName(member).split(u'/', Qt::SkipEmptyParts);
        // Only a name with no folder part counts as a shared table, and the table name and .DBF
        // are matched without regard to case.
        if (parts.size() == 1
            && std::any_of(shared.begin(), shared.end(),
                           [&](const data::TableDef* def) { return namesTable(parts[0], *def); }))
            restored.shared = true;
        const std::string company = parts.size() == 2 ? parts[0].toUpper().toStdString() : std::string();
        // A folder already listed is not added again, so each company is erased and rebuilt once;
        // for example, "a/<table>.dbf" and "A/<table>.DBF" both give "A".
        if (parts.size() == 2 && namesTable(parts[1], data::LIVCAIXA())
            && std::find(restored.companies.begin(), restored.companies.end(), company) == restored.companies.end())
            restored.companies.push_back(company);
    }
    return restored;
}

void eraseIndexes(const RestoredIndexes& restored, const std::string& tmae)
{
    if (restored.shared) {
        for (const data::TableDef* def : data::sharedTables())
            eraseIndex(*def, {tmae, {}});
    }
    for (const std::string& company : restored.companies)
        eraseIndex(data::LIVCAIXA(), {tmae, company});
}

void rebuildIndexes(const RestoredIndexes& restored, const std::string& tmae)
{
    // With nothing restored, no dialog is shown and the engine is left as it is.
    if (!restored.shared && restored.companies.empty())
        return;
    upkeep::runInMeter(QStringLiteral("Preparando..."), QStringLiteral("Reorganizar Indices"), [&](data::Progress& progress) {
        // A table still missing is created, with its index, by the next start or opening.
        const auto shared = data::sharedTables();
        // The shared tables are reorganized in one call, so this runs only when every one of them
        // exists.
        if (restored.shared && std::all_of(shared.begin(), shared.end(),
                                           [&](const data::TableDef* def) { return exists(*def, {tmae, {}}); }))
            data::REORGANIZA(progress, {tmae, {}});
        for (const std::string& company : restored.companies) {
            if (exists(data::LIVCAIXA(), {tmae, company}))
                data::REORGANIZ2(progress, {tmae, company});
        }
    });
    table::setExclusive(false);
    table::closeAll();
}

} // namespace vz::backup
