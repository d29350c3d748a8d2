#include "registers/history_lookup.h"

#include "platform/gui/msgbox.h"
#include "registers/lookup_dialog.h"
#include "session/texts.h"

namespace vz::registers {

namespace {

void notAvailable() { gui::MSGINFO(session::kRoutineNotAvailable, session::kInformation); }

HistoryRegisterActions& installed()
{
    static HistoryRegisterActions actions{notAvailable, notAvailable, notAvailable};
    return actions;
}

std::function<void()> orNotAvailable(std::function<void()> action)
{
    return action ? std::move(action) : std::function<void()>(notAvailable);
}

std::vector<ListButton> registerButtons()
{
    // Read at each press, so actions installed while a list runs take effect.
    return {
        {QStringLiteral("&Incluir"), QStringLiteral("Incluir Registro"), QStringLiteral("incluir.bmp"),
         [] { installed().include(); }},
        {QStringLiteral("&Alterar"), QStringLiteral("Alterar Registro"), QStringLiteral("alterar.bmp"),
         [] { installed().alter(); }},
        {QStringLiteral("&Excluir"), QStringLiteral("Excluir Registro"), QStringLiteral("excluir.bmp"),
         [] { installed().remove(); }},
    };
}

} // namespace

bool CHECKHIS(const LookupCaller& caller) { return checkLookup(historyLookup(), caller, registerButtons()); }

bool PESQHIS(bool doubleClickPick, const LookupCaller& caller)
{
    return listLookup(historyLookup(), doubleClickPick, caller, registerButtons());
}

void setHistoryRegisterActions(HistoryRegisterActions actions)
{
    installed() = {orNotAvailable(std::move(actions.include)), orNotAvailable(std::move(actions.alter)),
                   orNotAvailable(std::move(actions.remove))};
}

QString NOMEHIS(const LookupCaller& caller) { return nameOfEntryCode(historyLookup(), caller); }

} // namespace vz::registers
