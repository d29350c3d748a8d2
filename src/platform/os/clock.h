#pragma once
// The one clock of the program. Tests may fix it at a moment or shift it by an
// offset, and then give the real time back.
#include <QDate>
#include <QDateTime>

namespace vz::os::clock {

// Local date and time now (as fixed or shifted by a test).
QDateTime now();
QDate today();

// From now on the clock reads `moment`, without advancing.
void setFixed(const QDateTime& moment);
// From now on the clock reads the real time shifted by `milliseconds`.
void setOffset(qint64 milliseconds);
// The real time again.
void useRealTime();

} // namespace vz::os::clock
