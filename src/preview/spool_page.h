#pragma once
// A stored page of the preview as it goes to the printer.
#include <QByteArray>
#include <QList>

namespace vz::preview {

// Longest printed line; a longer one is wrapped at a word boundary.
inline constexpr int kPrintedLineLength = 180;

// The page's lines: its text split at CR LF, long lines wrapped, each without
// its trailing blanks (the page table adds five to every line).
QList<QByteArray> printedLines(const QByteArray& pageText);

// The bytes of the page's spool file: its lines each ended by CR LF, from the
// first character that is not a blank or a line end, without trailing blanks
// and without any form feed, then one form feed (12) and the end-of-file byte (26).
QByteArray spoolBytes(const QByteArray& pageText);

} // namespace vz::preview
