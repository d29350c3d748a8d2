#pragma once
// A control's link to the variable it shows or edits: a getter and a setter.
// bindVar() builds both over a variable that outlives the control.
#include <functional>

namespace vz::gui {

template <class T>
struct Binding {
    std::function<T()> get;
    std::function<void(const T&)> set;

    explicit operator bool() const { return static_cast<bool>(get); }
};

template <class T>
Binding<T> bindVar(T& variable)
{
    return {[&variable] { return variable; }, [&variable](const T& v) { variable = v; }};
}

// A value shown only: no setter.
template <class T>
Binding<T> showOnly(std::function<T()> getter)
{
    return {std::move(getter), {}};
}

} // namespace vz::gui
