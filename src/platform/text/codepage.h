#pragma once
// The three one-byte code pages at the system's edges: Windows-1252 in the
// table files, CP850 (OEM) in the report text file, Unicode on screen.
// Conversions are table-driven with the published tables. A character with no
// equivalent in the target page becomes kSubstitute ('?'). The five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1
// controls of the same number, as Windows reads them, so that table texts go
// to Unicode and back unchanged; they have no CP850 byte.
#include <QChar>
#include <QString>
#include <string>
#include <string_view>

namespace vz::text {

inline constexpr char kSubstitute = '?';

QString fromWindows1252(std::string_view bytes);
std::string toWindows1252(const QString& text);
// Whether the character has a byte in Windows-1252.
bool isWindows1252(QChar c);

QString fromCp850(std::string_view bytes);
std::string toCp850(const QString& text);

// Table text to report text: each Windows-1252 byte to its CP850 byte
// (ASCII and control bytes unchanged).
std::string windows1252ToCp850(std::string_view bytes);

} // namespace vz::text
