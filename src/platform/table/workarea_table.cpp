// A work area's life: open with the table's own index, close; the structure.
#include "platform/table/workarea_table.h"

#include "platform/table/engine_paths.h"
#include "platform/table/table_error.h"
#include "platform/table/workarea_record.h"

namespace vz::table {

TableArea::TableArea(int number, std::string alias, const std::filesystem::path& path, OpenMode mode)
    : number_(number), alias_(std::move(alias)), shared_(mode == OpenMode::Shared),
      dbf_(DbfFile::open(path, mode)), locks_(*dbf_, shared_), walk_(*dbf_, shared_, *this, indexes_)
{
    const auto own = structuralIndexPath(path);
    // The table is ours now (no pack of it runs elsewhere): copies that a
    // stopped pack or index creation left beside it can go.
    io::removeLeftoverScratch(path);
    io::removeLeftoverScratch(own);
    std::error_code ec;
    if (std::filesystem::exists(own, ec)) {
        indexes_.push_back(CdxFile::open(own, mode, repairer()));
        structuralOpen_ = true;
    }
    locks_.useLayout(structuralOpen_);
    rebuildOrders();
    focusOn(orders_.empty() ? 0 : 1);
    goTop();
}

TableArea::~TableArea()
{
    try {
        close();
    } catch (...) {
        // Nothing a destructor can report; the caller's close() reports it.
    }
}

void TableArea::close()
{
    flush();
    if (pending_.modified() && !shared_)
        dbf_->writeHeader(dbf_->recordCount());
    pending_.headerWritten();
    locks_.releaseAll();
}

std::string TableArea::fieldName(int position) const
{
    const auto& fields = dbf_->fields();
    if (position < 1 || position > static_cast<int>(fields.size()))
        return {};
    return fields[static_cast<std::size_t>(position - 1)].name;
}

std::optional<int> TableArea::fieldPos(std::string_view name) const
{
    const auto index = dbf_->fieldIndex(name);
    return index ? std::optional<int>(*index + 1) : std::nullopt;
}

Value TableArea::get(std::string_view field) const
{
    const auto index = dbf_->fieldIndex(field);
    if (!index)
        usage(alias_ + ": no field " + std::string(field));
    return RecordView(*dbf_, walk_.record()).value(*index);
}

Value TableArea::get(int position) const
{
    if (position < 1 || position > static_cast<int>(dbf_->fields().size()))
        usage(alias_ + ": no field at position " + std::to_string(position));
    return RecordView(*dbf_, walk_.record()).value(position - 1);
}

void TableArea::usage(const std::string& message, std::optional<os::ErrorArguments> arguments) const
{
    throw TableError(TableError::Kind::Usage, message, dbf_->path(), {}, std::move(arguments));
}

} // namespace vz::table
