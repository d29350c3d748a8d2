#pragma once
// The single record-lock attempt, apart from the tone so that the work without
// a screen or sound (a report's text, its page counter) uses it alone.

namespace vz::session {

// Locks the current record of the selected work area with one attempt: true
// when granted, false at once when another process holds it (or no table is
// selected). No wait, no message.
bool TRAVAREG();

} // namespace vz::session
