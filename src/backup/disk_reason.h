#pragma once
// Why the system refused to write, in the operator's words.
#include <QString>

namespace vz::backup {

// The disk full, the folder read-only or closed to writing; any other error
// in the system's own words (`error` is an errno).
QString diskReason(int error);

} // namespace vz::backup
