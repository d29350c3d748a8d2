#pragma once
// Why the system refused a file call, in the operator's words (Portuguese,
// UTF-8): the reason a file error carries beside the file it names.
#include <string>

namespace vz::io {

// The reason for errno `error`: no space left, no permission, a read-only
// disk, a failing disk; any other with its number and the system's text.
std::string failureReason(int error);

// The same for a call that writes (a write, a creation, a rename, an open
// for writing): a refused permission is the permission to write.
std::string writeFailureReason(int error);

} // namespace vz::io
