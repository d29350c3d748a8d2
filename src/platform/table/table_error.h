#pragma once
// The table engine raises the file layer's error: a failed read of a table and
// a damaged index reach the caller as one kind of failure naming the file.
#include "platform/io/file_error.h"

namespace vz::table {

using TableError = io::FileError;

} // namespace vz::table
