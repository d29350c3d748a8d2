#pragma once
// A shared library loaded at run time for as long as the object lives: the
// program calls the functions of the DLL folder's libraries this way, loading
// the library for one call and unloading it right after.
#include <filesystem>

namespace vz::os {

class RunTimeLibrary {
public:
    explicit RunTimeLibrary(const std::filesystem::path& file);
    ~RunTimeLibrary();
    RunTimeLibrary(const RunTimeLibrary&) = delete;
    RunTimeLibrary& operator=(const RunTimeLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    // The address of an exported function; nullptr when the library did not
    // load or has no such export.
    void* function(const char* name) const;

private:
    void* handle_ = nullptr;
};

} // namespace vz::os
