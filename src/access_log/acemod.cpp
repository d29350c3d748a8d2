#include "access_log/acemod.h"

#include "platform/gui/msgget.h"
#include "platform/os/clock.h"
#include "platform/os/paths.h"
#include "platform/table/engine.h"
#include "registers/field_text.h"
#include "registers/lookup.h"
#include "session/sessao.h"

namespace vz::access_log {
namespace {

constexpr std::string_view kAlias = "ace";
constexpr int kReasonLength = 40;

// Appends a record of the module with the user and the moment; false (nothing
// written) when another process refused the append.
bool appendAccess(table::WorkArea& ace, const QString& module)
{
    if (!ace.append())
        return false;
    const QDateTime moment = os::clock::now();
    const QDate day = moment.date();
    ace.put("NOMUSU", registers::characterValue(session::Sessao::USUARIO.get()));
    ace.put("DATUSU", text::Date::fromYmd(day.year(), day.month(), day.day()).value_or(text::Date()));
    ace.put("HORUSU", registers::characterValue(moment.time().toString(QStringLiteral("hh:mm:ss"))));
    ace.put("MODULO", registers::characterValue(module));
    return true;
}

} // namespace

std::optional<bool> ACEMOD(const QString& VMODULO)
{
    table::setExclusive(false);
    table::select(1);
    table::WorkArea* ace = table::use(os::resolve("acemod.dbf"), kAlias, table::OpenMode::Shared, false);
    if (!ace)
        return std::nullopt;
    if (appendAccess(*ace, VMODULO))
        ace->commit();
    table::closeAll();
    return true;
}

void ACEMOD2(const QString& VMODULO)
{
    table::WorkArea* ace = table::select(kAlias);
    if (ace && appendAccess(*ace, VMODULO))
        ace->commit();
}

std::optional<bool> ACEMOD3(const QString& VMODULO)
{
    QString reason(kReasonLength, u' ');
    if (!gui::MSGGET(QStringLiteral("Motivo da Exclusão"), QStringLiteral("Digite:"), reason,
                     registers::dataFolderFile(QStringLiteral("excluir.bmp"))))
        return std::nullopt;
    table::WorkArea* ace = table::select(kAlias);
    if (ace && appendAccess(*ace, VMODULO)) {
        ace->put("FONTES", registers::characterValue(QStringLiteral("EXCLUIR")));
        ace->put("MOTIVO", registers::characterValue(reason));
    }
    return true;
}

} // namespace vz::access_log
