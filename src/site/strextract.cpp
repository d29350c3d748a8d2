#include "site/strextract.h"

#include <algorithm>

namespace vz::site {

namespace {
// Position counted from 1 of the first occurrence, 0 when there is none; an
// empty marker never occurs.
qsizetype positionOf(const QString& marker, const QString& text)
{
    return marker.isEmpty() ? 0 : text.indexOf(marker) + 1;
}
} // namespace

QString STREXTRACT(const QString& text, const QString& start, const QString& end)
{
    const qsizetype p = positionOf(start, text);
    // The rest starts at character p + length(start), counted from 1.
    const qsizetype from = std::max<qsizetype>(0, p + start.size() - 1);
    const QString rest = text.mid(from);
    const qsizetype q = positionOf(end, rest);
    return q > 0 ? rest.left(q - 1) : rest;
}

} // namespace vz::site
