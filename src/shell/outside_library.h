#pragma once
// A library of the DLL folder, loaded at run time for a call (or a run of
// calls) and unloaded when the object goes. A library that does not load
// shows "Error code: 0 loading <name>" (0: the handle a failed load gives).
#include <QString>

#include <filesystem>

namespace vz::shell {

class OutsideLibrary {
public:
    // `windowsPath` as the program spells it (".\DLL\bszip.dll"); `shownName` for the box.
    OutsideLibrary(const QString& windowsPath, const QString& shownName);
    ~OutsideLibrary();
    OutsideLibrary(const OutsideLibrary&) = delete;
    OutsideLibrary& operator=(const OutsideLibrary&) = delete;

    explicit operator bool() const { return handle_ != nullptr; }

    // The library's function of that name with the type F; nullptr when it has none.
    template <class F>
    F* function(const char* name) const
    {
        return reinterpret_cast<F*>(symbol(name));
    }

private:
    void* symbol(const char* name) const;

    void* handle_ = nullptr;
};

} // namespace vz::shell
