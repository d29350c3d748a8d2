#pragma once
// An index key or a filter that does not fit a table's fields (a field it
// names is missing, or of another kind) is that table's fault: it reaches the
// caller as a TableError naming the file, as a damaged table does, so that
// the operator is told which table to mend.
#include "platform/table/expression_error.h"
#include "platform/table/table_error.h"

#include <filesystem>
#include <utility>

namespace vz::table {

// Runs work; an ExpressionError it throws becomes TableError(Corrupt) naming file.
template <class Work>
decltype(auto) faultOfTable(const std::filesystem::path& file, Work&& work)
{
    try {
        return std::forward<Work>(work)();
    } catch (const ExpressionError& error) {
        throw TableError(TableError::Kind::Corrupt, file.string() + ": " + error.what(), file);
    }
}

} // namespace vz::table
