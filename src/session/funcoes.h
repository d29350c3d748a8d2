#pragma once
// Small routines every feature uses: the single record-lock attempt
// (record_lock.h) and a fixed tone. Free of widgets, so that the work without a
// screen (data/) uses them; the focus move after the current event is in
// focus_move.h.
#include "session/record_lock.h"

namespace vz::session {

// A tone of 1000 Hz for 8 ticks. Always true.
bool BEEP();

// Routines the kit calls only on paths no screen takes: they accept anything
// and answer true.
template <class... Args>
bool CHARREM(Args&&...)
{
    return true;
}

template <class... Args>
bool TOKEN(Args&&...)
{
    return true;
}

} // namespace vz::session
