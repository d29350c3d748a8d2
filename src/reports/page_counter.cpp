#include "reports/page_counter.h"

#include "data/table_defs.h"
#include "platform/table/engine.h"
#include "reports/book_frame.h"
#include "platform/table/table_error.h"
#include "platform/text/codepage.h"
#include "session/record_lock.h"

namespace vz::reports {
namespace {

table::WorkArea& emp()
{
    table::WorkArea* area = table::select(data::SEMPRE06().alias);
    if (!area)
        throw table::TableError(table::TableError::Kind::Usage, "the company register is not open");
    return *area;
}

} // namespace

bool openPageCounter(const std::filesystem::path& dataFolder)
{
    table::closeAll();
    table::setExclusive(false);
    return openReportTable(1, dataFolder, data::SEMPRE06());
}

int seekPageCounter(const QString& company)
{
    table::WorkArea& area = emp();
    area.ordSetFocus(1);
    if (!area.seek(table::Value(text::toWindows1252(company))) || area.eof())
        return 0;
    return static_cast<int>(area.get("PAGINAS").decimal().cents() / 100);
}

bool storePageCounter(int pages)
{
    table::WorkArea& area = emp();
    if (pages > kLastCountedPage || area.eof() || !session::TRAVAREG())
        return false;
    area.put("PAGINAS", table::Value(text::Decimal(pages)));
    area.commit();
    return true;
}

} // namespace vz::reports
