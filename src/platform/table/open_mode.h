#pragma once
// How a table or index file is opened: shared with other processes (their
// locks honoured) or exclusive.

namespace vz::table {

enum class OpenMode { Shared, Exclusive };

} // namespace vz::table
