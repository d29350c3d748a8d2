#pragma once
// Names of the passing files of a report: the report text file and the
// preview's temporary tables. Each name comes from the clock and is reserved
// by creating its file empty and exclusively; when another station already
// holds the name, the next free one is taken, so no two reports share a file.
#include <QString>

namespace vz::session {

// "Relatorio Tela " + five capitals + ".txt" in the working folder. The letters
// are the hour's units, the minutes and the seconds of the clock, digit d as
// the letter 65 + d (14:37:09 gives "EDHAJ"); a taken name moves to the next
// five letters in alphabetical order. When the folder refuses the file the
// clock's name comes back unreserved (the printer then reports it).
QString VVIDEO();

// A new file name in `folder` (which ends with a separator): the seconds since
// midnight with two decimals, without the point, + ".dbf" (12:34:56.78 gives
// "4529678.dbf"); a taken name moves on by one hundredth of a second. The file
// is left empty for the caller to write over.
QString CTMPNAME(const QString& folder);

} // namespace vz::session
