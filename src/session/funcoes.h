#pragma once
// Small routines every feature uses: the single record-lock attempt, the focus
// move after the current event, and a fixed tone.
class QWidget;

namespace vz::session {

// Locks the current record of the selected work area with one attempt: true
// when granted, false at once when another process holds it (or no table is
// selected). No wait, no message.
bool TRAVAREG();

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

} // namespace vz::session
