#pragma once
// Cutting a value out of a text between two markers.
#include <QString>

namespace vz::site {

// The part of `text` after the first `start` and before the first `end` that
// follows it. When `start` does not occur, the part begins at the character
// whose position (counted from 1) equals the length of `start`, as the
// published version file has always been read; without `end`, it runs to the
// end of the text.
QString STREXTRACT(const QString& text, const QString& start, const QString& end);

} // namespace vz::site
