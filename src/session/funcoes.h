#pragma once
// Small routines every feature uses: the single record-lock attempt
// (record_lock.h), the focus move after the current event, and a fixed tone.
#include "session/record_lock.h"

class QWidget;

namespace vz::shell {

// Gives the control the focus 10 ms from now, after the event being handled
// (and any focus move it makes) is over. Always true.
bool XSETFOCUS(QWidget* control);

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

} // namespace vz::shell
