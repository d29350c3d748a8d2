/*
 * Finds the errno of a FileError by matching the end of its message against each code's system
 * text.
 */
#include "platform/io/file_error_reason.h"

#include <cstring>
#include <string>
#include <string_view>

namespace vz::io {

int systemErrorOf(const FileError& error)
{
    const std::string_view message = error.what();
    // Codes 1 to 255 are tried in order, so when two codes share a text the lower one is returned.
    for (int code = 1; code < 256; ++code) {
        const std::string words = std::string(": ") + std::strerror(code);
        if (message.ends_with(words))
            return code;
    }
    return 0;
}

} // namespace vz::io
