#pragma once
// Calls a function of a library of the DLL folder as the program always has:
// the library is loaded by name for the one call and unloaded after it; when
// it does not load, or lacks the function, the operator sees "Error code: 0
// loading " + its name (0 being the handle of a library that did not load)
// and the call gives nothing.
#include "platform/os/run_time_library.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <type_traits>

namespace vz::library_calls {

// The library file CDLL + name, found as the program finds every file.
std::filesystem::path libraryFile(const QString& name);

// The box of a library that did not load.
void reportLibraryNotLoaded(const QString& name);

// The result goes through `convert` while the library is still loaded: a
// text result lives in the library and is gone once it unloads.
template <typename Result, typename Convert, typename... Args>
auto callLibraryConverted(const QString& name, const char* function, Convert convert, Args... args)
    -> std::optional<std::invoke_result_t<Convert, Result>>
{
    const os::RunTimeLibrary library(libraryFile(name));
    const auto entry = reinterpret_cast<Result (*)(Args...)>(library.function(function));
    if (!entry) {
        reportLibraryNotLoaded(name);
        return std::nullopt;
    }
    return convert(entry(args...));
}

template <typename Result, typename... Args>
std::optional<Result> callLibrary(const QString& name, const char* function, Args... args)
{
    return callLibraryConverted<Result>(name, function, [](Result result) { return result; }, args...);
}

} // namespace vz::library_calls
