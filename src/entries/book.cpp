#include "entries/book.h"

#include "data/session_folders.h"
#include "data/shared_table.h"
#include "data/table_defs.h"
#include "reports/book_frame.h"
#include "platform/table/engine.h"
#include "platform/table/table_error.h"
#include "registers/lookup.h"

namespace vz::entries {

bool openBookTables()
{
    table::closeAll();
    table::setExclusive(false);
    const data::Folders folders = data::sessionFolders();
    for (const data::TableDef* def : {&data::LIVCAIXA(), &data::HISTORIC(), &data::SEMPRE06(), &data::CONTAS()}) {
        if (!data::openSharedWithIndex(*def, folders)) {
            table::closeAll();
            return false;
        }
    }
    table::WorkArea& cai = selectBook();
    cai.ordSetFocus(kOrderDate);
    cai.goTop();
    return true;
}

table::WorkArea& selectBook()
{
    table::WorkArea* cai = table::select(data::LIVCAIXA().alias);
    if (!cai)
        throw table::TableError(table::TableError::Kind::Usage, "the cash book is not open");
    return *cai;
}

text::Date today() { return reports::today(); }

QString registerName(const registers::LookupDef& def, const QString& code)
{
    registers::seekCode(def, code);
    return registers::currentName(def);
}

} // namespace vz::entries
