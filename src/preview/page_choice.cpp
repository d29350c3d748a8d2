#include "preview/page_choice.h"

#include <algorithm>

namespace vz::preview {
namespace {

ListItem splitItem(const QString& item, const QString& subDelimiter)
{
    if (!subDelimiter.isEmpty() && item.contains(subDelimiter)) {
        QStringList parts;
        for (const ListItem& part : STR2ARR2(item, subDelimiter))
            parts.append(std::get<QString>(part));
        return parts;
    }
    return item;
}

void appendRange(std::vector<int>& pages, int first, int last, int step = 1)
{
    for (int page = first; page <= last; page += step)
        pages.push_back(page);
}

// The pages of the list: a range needs both ends above 0 and in order, or
// sends nothing, and sends the pages of it that exist (pages past the end
// would only feed blank sheets); a single item sends its page.
void appendList(std::vector<int>& pages, const QString& list, int pageCount)
{
    for (const ListItem& item : STR2ARR2(list, QStringLiteral(","), QStringLiteral("-"))) {
        if (const auto* parts = std::get_if<QStringList>(&item)) {
            const int first = pageNumberOf(parts->value(0));
            const int last = pageNumberOf(parts->value(1));
            if (first > 0 && last >= first)
                appendRange(pages, first, std::min(last, pageCount));
        } else {
            pages.push_back(pageNumberOf(std::get<QString>(item)));
        }
    }
}

} // namespace

std::vector<ListItem> STR2ARR2(const QString& text, const QString& delimiter, const QString& subDelimiter)
{
    std::vector<ListItem> items;
    QString rest = text;
    qsizetype at;
    while (!delimiter.isEmpty() && (at = rest.indexOf(delimiter)) >= 0) {
        items.push_back(splitItem(rest.left(at), subDelimiter));
        rest = rest.mid(at + delimiter.size());
    }
    items.push_back(splitItem(rest, subDelimiter));
    return items;
}

int pageNumberOf(const QString& text)
{
    constexpr int kLimit = 1'000'000'000;
    int value = 0;
    for (QChar c : text.trimmed()) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
        if (value >= kLimit / 10)
            return kLimit; // names no page
    }
    return value;
}

std::vector<int> pageSequence(const PrintRequest& request, int pageCount, int shownPage)
{
    std::vector<int> once;
    switch (static_cast<PageChoice>(request.choice)) {
    case PageChoice::All:
        appendRange(once, 1, pageCount);
        break;
    case PageChoice::Shown:
        once.push_back(shownPage);
        break;
    case PageChoice::Even:
        appendRange(once, 2, pageCount, 2);
        break;
    case PageChoice::Odd:
        appendRange(once, 1, pageCount, 2);
        break;
    case PageChoice::Range:
        appendRange(once, request.first, request.last);
        break;
    case PageChoice::List:
        appendList(once, request.list, pageCount);
        break;
    }
    std::vector<int> pages;
    for (int copy = 0; copy < request.copies; ++copy)
        pages.insert(pages.end(), once.begin(), once.end());
    return pages;
}

} // namespace vz::preview
