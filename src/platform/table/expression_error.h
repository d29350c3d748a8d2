#pragma once
// The fault of an expression text: where it lies and what it is.
#include "platform/os/raised_stack.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace vz::table {

// A text that does not parse: position (0-based) of the fault and a message.
class ExpressionError : public std::runtime_error, public os::RaisedError {
public:
    // Never inlined: the routine it returns into is where the error was made.
    // `operands`: the values an operator or function refused, when it was given any.
    [[gnu::noinline]] ExpressionError(std::size_t position, const std::string& message,
                                      std::optional<os::ErrorArguments> operands = std::nullopt)
        : std::runtime_error(message),
          os::RaisedError(os::captureStack(__builtin_return_address(0)), std::move(operands)), position_(position)
    {
    }
    std::size_t position() const { return position_; }

private:
    std::size_t position_;
};

} // namespace vz::table
