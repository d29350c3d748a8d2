#pragma once
// Text as it is placed on a page, by the raw text printer and the printer
// object alike: every control character (below 32) is a blank. Stored texts
// written by other programs or stations may hold tabs, line ends or form
// feeds, which on a page would move the rows or end the page; the printers'
// own codes go through their commands, never through placed text.
#include <QString>

#include <string_view>

namespace vz::print {

constexpr char16_t pageChar(char16_t c) { return c < 32 ? u' ' : c; }

QString pageText(const QString& text);

// A stored text field (Windows-1252 bytes) as a page shows it; the reports
// read their fields through it, so that a test for an empty text or a trim
// sees what the page gets.
QString storedPageText(std::string_view windows1252);

} // namespace vz::print
