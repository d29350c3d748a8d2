#include "entries/date_search.h"

#include "entries/book.h"
#include "platform/gui/msgbox.h"
#include "platform/os/sound.h"
#include "platform/table/workarea.h"
#include "session/texts.h"

namespace vz::entries {

std::uint32_t startDateSearch()
{
    table::WorkArea& cai = selectBook();
    cai.goTop();
    return cai.recNo();
}

bool searchDate(const text::Date& day, std::uint32_t first)
{
    table::WorkArea& cai = selectBook();
    cai.ordSetFocus(kOrderDateType);
    if (cai.seek(table::Value(day.dtos()))) {
        os::sound::confirmTones();
        return true;
    }
    gui::MSGINFO(QStringLiteral("Data não foi encontrada !!!"), session::kInformation);
    cai.goTo(first);
    return false;
}

} // namespace vz::entries
