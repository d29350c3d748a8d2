/*
 * Runs the character conversion for the operator. It opens the converter tables, shows a
 * confirmation dialog, and converts only after Ok. A table held exclusively elsewhere gives a
 * message and std::nullopt. Sair closes every table and gives std::nullopt. After the conversion
 * the tables stay open and the result is true.
 */
#include "upkeep/character_converter.h"

#include "data/convcara.h"
#include "data/period_tables.h"
#include "platform/gui/button.h"
#include "platform/gui/dialog.h"
#include "platform/gui/group.h"
#include "platform/gui/layout_units.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/say.h"
#include "platform/table/engine.h"

#include <QFont>

namespace vz::upkeep {

namespace {

QFont boldArial()
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    return font;
}

bool showDialog()
{
    gui::TDialog dialog(QStringLiteral("Conversos Caracteres"), 239, 119);
    auto* frame = new gui::TGroup(&dialog, QString(), QStringLiteral("grupo"));
    gui::placeInUnits(*frame, 3, 2, 115 - 2, 35 - 3);
    auto* say = new gui::TSay(&dialog, QStringLiteral("aviso"), QStringLiteral("Click Ok para Iniciar Conversão"));
    say->setFont(boldArial());
    gui::placeInUnits(*say, 15, 10, 100, 10);
    // Only Ok's handler sets this; closing the dialog any other way leaves it false, which counts
    // as Sair.
    bool lsave = false;
    auto* ok = new gui::TButton(&dialog, QStringLiteral(" &Ok "), [&] {
        lsave = true;
        dialog.End(true);
    });
    auto* leave = new gui::TButton(&dialog, QStringLiteral(" &Sair "), [&] { dialog.End(false); });
    for (auto* button : {ok, leave})
        button->setFont(boldArial());
    gui::placeInUnits(*ok, 40, 25, 30, 10);
    gui::placeInUnits(*leave, 40, 65, 30, 10);
    dialog.Activate();
    return lsave;
}

} // namespace

std::optional<bool> CONVCARA1()
{
    if (!data::openConverterTables()) {
        gui::MSGINFO(data::kInUseExclusive, data::kInformationTitle);
        return std::nullopt;
    }
    if (!showDialog()) {
        table::closeAll();
        return std::nullopt;
    }
    data::convertCharacters();
    return true;
}

} // namespace vz::upkeep
