#pragma once
// Failures of files and of the tables kept in them that a caller can show or
// act on.
#include "platform/os/raised_stack.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace vz::io {

class FileError : public std::runtime_error, public os::RaisedError {
public:
    enum class Kind {
        Busy,     // held by another process (exclusive open, refused lock)
        NotFound, // the file does not exist
        Corrupt,  // not a valid DBF/CDX/FPT file, or damaged
        Io,       // the system refused a read or write
        Usage,    // an operation not allowed in this state (write without lock, ...)
    };
    // `file`: the table or index file concerned, when one is, so that a caller
    // can tell the operator which table needs a repair. `reason`: why the
    // system refused the call, in the operator's words (failure_reason.h),
    // when it did, and `systemError` its errno. `arguments`: the failing
    // operation's (a key sought, a value written), when it had any.
    // Never inlined: the routine it returns into is where the error was made.
    [[gnu::noinline]] FileError(Kind kind, const std::string& message, std::filesystem::path file = {},
                                std::string reason = {}, std::optional<os::ErrorArguments> arguments = std::nullopt,
                                int systemError = 0)
        : std::runtime_error(message),
          os::RaisedError(os::captureStack(__builtin_return_address(0)), std::move(arguments)), kind_(kind),
          file_(std::move(file)), reason_(std::move(reason)), systemError_(systemError)
    {
    }
    Kind kind() const { return kind_; }
    const std::filesystem::path& file() const { return file_; }
    // Empty when the error is not the system's refusal (a damaged file, say).
    const std::string& reason() const { return reason_; }
    // The errno behind `reason`; 0 when the system refused nothing.
    int systemError() const { return systemError_; }

private:
    Kind kind_;
    std::filesystem::path file_;
    std::string reason_;
    int systemError_;
};

} // namespace vz::io
