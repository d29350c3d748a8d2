#pragma once
// Failures of the table engine that a caller can show or act on.
#include <stdexcept>
#include <string>

namespace vz::table {

class TableError : public std::runtime_error {
public:
    enum class Kind {
        Busy,     // held by another process (exclusive open, refused lock)
        NotFound, // the file does not exist
        Corrupt,  // not a valid DBF/CDX/FPT file, or damaged
        Io,       // the system refused a read or write
        Usage,    // an operation not allowed in this state (write without lock, ...)
    };
    TableError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

} // namespace vz::table
