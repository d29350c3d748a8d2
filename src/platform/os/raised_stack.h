#pragma once
// Where an error was raised: the return addresses of the stack at that
// moment, innermost first. They are cheap to take and are turned into
// routine names and lines only when a crash log is written.
//
// The program's own error types take the stack when they are made
// (RaisedError), so it travels with them when they are held and thrown again
// or carried out of another thread. Every other exception's stack is taken by
// a hook on the C++ runtime's throw (__cxa_throw) and found again by the
// exception object.
#include <array>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace vz::os {

struct RaisedStack {
    static constexpr int kDepth = 80;
    std::array<void*, kDepth> frames{};
    int count = 0;
};

// The stack from the level that `returnAddress` returns into outwards: pass
// __builtin_return_address(0) of a routine that is never inlined, and its
// caller is the first level. Null: the caller of captureStack is the first.
RaisedStack captureStack(const void* returnAddress = nullptr);

// An argument of the operation that failed, as the crash report lists it:
// its type letter ("C" text, "N" number, "D" date, "L" logical, "U" no
// value) and its plain text.
struct ErrorArgument {
    char type = 'U';
    std::string text;
    bool operator==(const ErrorArgument&) const = default;
};
using ErrorArguments = std::vector<ErrorArgument>;

// Base of the program's own error types: the stack where the error was made,
// and the failing operation's arguments when it had any.
class RaisedError {
public:
    const RaisedStack& raisedAt() const { return raisedAt_; }
    const std::optional<ErrorArguments>& arguments() const { return arguments_; }

protected:
    explicit RaisedError(const RaisedStack& stack, std::optional<ErrorArguments> arguments = std::nullopt)
        : raisedAt_(stack), arguments_(std::move(arguments))
    {
    }

private:
    RaisedStack raisedAt_;
    std::optional<ErrorArguments> arguments_;
};

// Where the failure was raised: its own stack for a RaisedError, else the one
// the throw hook kept for its exception object; empty (count 0) when neither
// is known (an exception made without being thrown, or thrown too long ago).
RaisedStack raisedStackOf(const std::exception_ptr& failure);

} // namespace vz::os
