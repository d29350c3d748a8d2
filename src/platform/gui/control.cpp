/*
 * Keeps one mark, shared by every window, of the widget a refused focus move was meant for;
 * takeFocusRefused clears it on use. Also re-evaluates each descendant Control's When.
 */
#include "platform/gui/control.h"

namespace vz::gui {

namespace {
template <class F>
void forEachControl(QWidget& root, F&& f)
{
    for (QWidget* w : root.findChildren<QWidget*>())
        if (auto* c = dynamic_cast<Control*>(w))
            f(*w, *c);
}
} // namespace

namespace {
const QWidget* refusedTarget = nullptr;
}

void noteFocusRefused(QWidget* target) { refusedTarget = target; }

bool takeFocusRefused(const QWidget* target)
{
    // A null target never matches. The mark is cleared only by a match, so another widget's query
    // leaves it in place.
    if (!target || target != refusedTarget)
        return false;
    refusedTarget = nullptr;
    return true;
}

void evalWhenAll(QWidget& root)
{
    forEachControl(root, [](QWidget& w, Control& c) { c.evalWhen(w); });
}

} // namespace vz::gui
