#include "platform/print/page_text.h"

#include "platform/text/codepage.h"

#include <algorithm>

namespace vz::print {

QString pageText(const QString& text)
{
    const auto control = [](QChar c) { return c.unicode() < 32; };
    if (std::none_of(text.begin(), text.end(), control))
        return text;
    QString placed = text;
    for (QChar& c : placed)
        c = QChar(pageChar(c.unicode()));
    return placed;
}

QString storedPageText(std::string_view windows1252) { return pageText(text::fromWindows1252(windows1252)); }

} // namespace vz::print
