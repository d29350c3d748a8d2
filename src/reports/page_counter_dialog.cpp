#include "platform/gui/binding.h"
#include "platform/gui/button.h"
#include "platform/gui/dialog.h"
#include "platform/gui/get.h"
#include "platform/gui/group.h"
#include "platform/gui/layout_units.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/say.h"
#include "platform/table/engine.h"
#include "reports/book_frame.h"
#include "reports/page_counter.h"
#include "session/sessao.h"
#include "session/texts.h"

#include <QFont>

namespace vz::reports {

void CAIXAPAG1()
{
    if (!openPageCounter(sessionReportFolders().data)) {
        gui::MSGINFO(session::kExclusiveInUse, session::kInformation);
        return;
    }
    text::Decimal VPAGINAS(seekPageCounter(session::Sessao::VNUMREMP.get()));
    session::Sessao::LSAVE.set(false);

    gui::TDialog dialog(QStringLiteral("Controle de Página"), 240, 120);
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    auto* group = new gui::TGroup(&dialog, QString(), QStringLiteral("grupo"));
    gui::placeInUnits(*group, 3, 2, 115 - 2, 35 - 3);
    auto* label = new gui::TSay(&dialog, QStringLiteral("label"), QStringLiteral("Nº da última página:"));
    label->setFont(bold);
    gui::placeInUnits(*label, 15, 10, 70, 10);
    // PAGINAS holds six digits: a counter past 99999 is shown and edited whole.
    const bool wide = VPAGINAS > text::Decimal(99999);
    auto* field = new gui::TGet(&dialog, QStringLiteral("VPAGINAS"), gui::bindGet(VPAGINAS),
                                wide ? QStringLiteral("999999") : QStringLiteral("99999"));
    field->setFont(QFont(QStringLiteral("Arial")));
    gui::placeInUnits(*field, 15, 75, 24, 9); // 20 in the form: six digits show whole
    auto* ok = new gui::TButton(&dialog, QStringLiteral(" &Ok "), [&] {
        if (!field->checkLeaving())
            return;
        session::Sessao::LSAVE.set(true);
        dialog.End(true);
    });
    auto* leave = new gui::TButton(&dialog, QStringLiteral(" &Sair "), [&] {
        session::Sessao::LSAVE.set(false);
        dialog.End(false);
    });
    for (gui::TButton* button : {ok, leave})
        button->setFont(bold);
    gui::placeInUnits(*ok, 40, 25, 30, 10);
    gui::placeInUnits(*leave, 40, 65, 30, 10);
    dialog.Activate();

    if (session::Sessao::LSAVE.get())
        storePageCounter(static_cast<int>(VPAGINAS.cents() / 100));
    table::closeAll();
}

} // namespace vz::reports
