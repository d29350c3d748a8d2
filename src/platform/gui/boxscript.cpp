/*
 * Keeps a stack of scripts linked through previous_: each new BoxScript becomes the active one and
 * its destructor restores the one before, so scripts must be destroyed in reverse order of
 * creation.
 */
#include "platform/gui/boxscript.h"

namespace vz::gui {

namespace {
BoxScript* current = nullptr;
}

BoxScript::BoxScript() : previous_(current) { current = this; }

BoxScript::~BoxScript() { current = previous_; }

BoxScript* BoxScript::active() { return current; }

BoxScript& BoxScript::push(BoxAnswer answer)
{
    answers_.push_back(std::move(answer));
    return *this;
}

BoxAnswer BoxScript::record(BoxKind kind, const QString& text, const QString& title, bool asks)
{
    shown_.push_back({kind, text, title});
    // Every box is recorded; only boxes that ask take an answer, and an empty queue gives the
    // default not-ok answer with null text.
    if (!asks || answers_.empty())
        return {};
    BoxAnswer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

} // namespace vz::gui
