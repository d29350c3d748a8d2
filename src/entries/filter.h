#pragma once
// The period filter of the movement screen: entries dated from one day to
// another, optionally of one account and one history code. The condition is
// installed compiled over the values given; its text, as the screen has always
// written it, stays the filter's text.
#include "platform/text/date.h"

#include <QString>

#include <string>

namespace vz::table {
class WorkArea;
}

namespace vz::entries {

struct PeriodFilter {
    text::Date first; // VDATAINI
    text::Date last;  // VDATAFIM
    QString codicon;  // blank: every account
    QString codihis;  // blank: every history code
};

// "datamov>=vdataini .and. datamov<=vdatafim " followed by
// " .and. codicon='...'" and then " .and. codihis='...'" for the codes given.
std::string filterText(const PeriodFilter& filter);

// The filter's Ok: VDATAINI and VDATAFIM are set, the book goes to order 2
// (date and type), gets the filter and goes to its first entry.
void installFilter(table::WorkArea& cai, const PeriodFilter& filter);

// The filter's Cancel: the book loses any filter and goes to its first entry.
void removeFilter(table::WorkArea& cai);

} // namespace vz::entries
