#include "registers/register_search.h"

#include "platform/gui/msgget.h"
#include "platform/table/workarea.h"
#include "session/texts.h"

namespace vz::registers {

bool searchRegister(const RegisterDef& def, const QString& orderText, SearchStart start)
{
    const LookupDef& fields = def.fields;
    table::WorkArea& area = selectRegister(fields);
    if (start == SearchStart::FirstRecord)
        area.goTop();
    const bool byCode = orderText == fields.orderNames.value(0);
    QString input(byCode ? fields.codeWidth : fields.nameWidth, QLatin1Char(' '));
    const QString prompt = byCode ? fields.codePrompt : session::kTypeName;
    if (!gui::MSGGET(session::kSearchTitle, prompt, input, dataFolderFile(QStringLiteral("LUPA.BMP"))))
        return false;
    return byCode ? findByCode(fields, input) : findByName(fields, input);
}

} // namespace vz::registers
