#include "entries/totals.h"

#include "entries/book.h"
#include "platform/table/workarea.h"
#include "session/funcoes.h"

namespace vz::entries {

namespace {

// Field positions found once: the loops read fields without looking names up.
struct TotalsFields {
    explicit TotalsFields(const table::WorkArea& cai)
        : date(cai.fieldPos("DATAMOV").value_or(0)), type(cai.fieldPos("TIPOMOV").value_or(0)),
          amount(cai.fieldPos("VALORMO").value_or(0))
    {
    }
    int date, type, amount;
};

void add(Totals& totals, const text::Decimal& value, const table::Value& kind)
{
    if (kind.bytes() == "E")
        totals.entra += value;
    else if (kind.bytes() == "S")
        totals.saida += value;
}

// The sums in record order, which reads the file straight through instead of
// one record here and one there when the entries' dates are spread over it.
// The date order's last entry is the one of the latest date. False, with the
// totals left as they were, when an entry has no date: those come first in
// date order and some are deleted on the way, which only that walk does alike.
bool sumInRecordOrder(table::WorkArea& cai, const TotalsFields& fields, Totals& totals)
{
    Totals sums;
    bool any = false;
    bool undated = false;
    cai.ordSetFocus(0);
    for (cai.goTop(); !cai.eof(); cai.skip()) {
        const text::Date date = cai.get(fields.date).date();
        if (date.isEmpty()) {
            undated = true;
            break;
        }
        add(sums, cai.get(fields.amount).decimal(), cai.get(fields.type));
        if (!any || sums.vdatamov < date)
            sums.vdatamov = date;
        any = true;
    }
    cai.ordSetFocus(kOrderDate);
    if (undated)
        return false;
    sums.saldo = sums.entra - sums.saida;
    if (!any)
        sums.vdatamov = totals.vdatamov;
    totals = sums;
    return true;
}

} // namespace

Totals totalize()
{
    table::WorkArea& cai = selectBook();
    cai.ordSetFocus(kOrderDate);
    Totals totals;
    totals.vdatamov = cai.eof() ? text::Date() : cai.get("DATAMOV").date();
    const TotalsFields fields(cai);
    // A filter bounded by dates is walked in date order over its days only.
    if (cai.filterText().empty() && sumInRecordOrder(cai, fields, totals)) {
        cai.goTop();
        return totals;
    }
    for (cai.goTop(); !cai.eof(); cai.skip()) {
        const text::Decimal value = cai.get(fields.amount).decimal();
        add(totals, value, cai.get(fields.type));
        totals.saldo = totals.entra - totals.saida;
        totals.vdatamov = cai.get(fields.date).date();
        if (totals.vdatamov.isEmpty() && value.isZero() && session::TRAVAREG())
            cai.deleteRecord();
    }
    cai.goTop();
    return totals;
}

} // namespace vz::entries
