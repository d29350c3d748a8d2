#include "entries/filter.h"

#include "entries/book.h"
#include "platform/table/memvars.h"
#include "platform/table/workarea.h"
#include "platform/text/codepage.h"

namespace vz::entries {

namespace {

bool isBlank(const QString& code) { return code.trimmed().isEmpty(); }

// The field's 1-based position in the record.
int position(const table::WorkArea& cai, std::string_view field) { return cai.fieldPos(field).value_or(0); }

} // namespace

std::string filterText(const PeriodFilter& filter)
{
    std::string text = "datamov>=vdataini .and. datamov<=vdatafim ";
    if (!isBlank(filter.codicon))
        text += " .and. codicon='" + text::toWindows1252(filter.codicon) + "'";
    if (!isBlank(filter.codihis))
        text += " .and. codihis='" + text::toWindows1252(filter.codihis) + "'";
    return text;
}

void installFilter(table::WorkArea& cai, const PeriodFilter& filter)
{
    table::memvars::set("VDATAINI", table::Value(filter.first));
    table::memvars::set("VDATAFIM", table::Value(filter.last));
    cai.ordSetFocus(kOrderDateType);

    // The codes are as wide as their fields (the lookups fill them with
    // zeros), so the text's comparison is an equality of the stored bytes.
    struct Condition {
        int date, account, history;
        text::Date first, last;
        std::string codicon, codihis; // empty: not compared
    };
    Condition c{position(cai, "DATAMOV"), position(cai, "CODICON"), position(cai, "CODIHIS"), filter.first,
                filter.last, isBlank(filter.codicon) ? std::string() : text::toWindows1252(filter.codicon),
                isBlank(filter.codihis) ? std::string() : text::toWindows1252(filter.codihis)};
    // Walks in date order go straight to the period instead of reading every
    // entry before it.
    std::optional<table::WorkArea::FilterDays> days;
    if (!filter.first.isEmpty() && !filter.last.isEmpty())
        days = table::WorkArea::FilterDays{"DATAMOV", filter.first, filter.last};
    cai.setFilter(
        [c](const table::WorkArea& area) {
            const text::Date date = area.get(c.date).date();
            if (date < c.first || date > c.last)
                return false;
            if (!c.codicon.empty() && area.get(c.account).bytes().compare(0, c.codicon.size(), c.codicon) != 0)
                return false;
            return c.codihis.empty() || area.get(c.history).bytes().compare(0, c.codihis.size(), c.codihis) == 0;
        },
        filterText(filter), days);
    cai.goTop();
}

void removeFilter(table::WorkArea& cai)
{
    cai.clearFilter();
    cai.goTop();
}

} // namespace vz::entries
