#pragma once
// The system's error behind a file error, for callers that tell the operator
// why a file could not be written (the disk full, a read-only folder).
#include "platform/io/file_error.h"

namespace vz::io {

// The errno of the system call that failed, read back from the words its
// message ends with (a failed call's message ends with the system's own
// words for its error); 0 when the error names none.
int systemErrorOf(const FileError& error);

} // namespace vz::io
