#include "entries/totals.h"

#include "entries/book.h"
#include "platform/table/workarea.h"
#include "session/funcoes.h"

namespace vz::entries {

Totals totalize()
{
    table::WorkArea& cai = selectBook();
    cai.ordSetFocus(kOrderDate);
    Totals totals;
    totals.vdatamov = cai.eof() ? text::Date() : cai.get("DATAMOV").date();
    // Positions found once: the loop reads fields without looking names up.
    const int date = cai.fieldPos("DATAMOV").value_or(0);
    const int type = cai.fieldPos("TIPOMOV").value_or(0);
    const int amount = cai.fieldPos("VALORMO").value_or(0);
    for (cai.goTop(); !cai.eof(); cai.skip()) {
        const text::Decimal value = cai.get(amount).decimal();
        const table::Value kind = cai.get(type);
        if (kind.bytes() == "E")
            totals.entra += value;
        else if (kind.bytes() == "S")
            totals.saida += value;
        totals.saldo = totals.entra - totals.saida;
        totals.vdatamov = cai.get(date).date();
        if (totals.vdatamov.isEmpty() && value.isZero() && shell::TRAVAREG())
            cai.deleteRecord();
    }
    cai.goTop();
    return totals;
}

} // namespace vz::entries
