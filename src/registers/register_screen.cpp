#include "registers/register_screen.h"

#include "platform/gui/browse.h"
#include "platform/gui/btnbmp.h"
#include "platform/gui/combobox.h"
#include "platform/gui/dialog.h"
#include "platform/gui/msgbox.h"
#include "platform/rows/table_rows.h"
#include "platform/table/engine.h"
#include "registers/register_form.h"
#include "registers/register_records.h"
#include "session/focus_move.h"
#include "session/texts.h"

#include <QFont>

#include <memory>

namespace vz::registers {

namespace {

using session::kInformation;

// Layout of the screen, in layout units.
constexpr int kButtonColumn = 290;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 17;
constexpr int kButtonTop = 5;
constexpr int kButtonStep = 20;

struct ScreenButton {
    QString caption;
    QString toolTip;
    QString bitmap;
    std::function<void()> action;
};

} // namespace

bool onRecord(const RegisterDef& def) { return !selectRegister(def.fields).eof(); }

void runRegisterScreen(const RegisterDef& def, const ScreenSpec& screen)
{
    if (!openRegister(def)) {
        gui::MSGINFO(session::kExclusiveInUse, kInformation);
        return;
    }
    gui::TDialog dialog(screen.title, 700, 400);

    auto* browse =
        new gui::TXBrowse(&dialog, QStringLiteral("browse"), std::make_unique<rows::TableRows>(def.fields.alias));
    browse->setFont(QFont(QStringLiteral("Arial")));
    for (const ScreenColumn& column : screen.columns)
        browse->AddColumn(column.header, column.width, Qt::AlignLeft,
                          [&def, field = column.field] { return fieldText(def, field); });
    place(*browse, 3, 1, 270, 190);

    // After every operation: the browse is read again and takes the focus.
    auto afterwards = [browse](const std::function<void()>& operation) {
        return [browse, operation] {
            operation();
            browse->Refresh();
            session::XSETFOCUS(browse);
        };
    };
    QString order = def.fields.orderNames.value(0);
    const std::vector<ScreenButton> buttons{
        {QStringLiteral("&Incluir"), QStringLiteral("Incluir Registro"), QStringLiteral("incluir.bmp"), screen.include},
        {QStringLiteral("&Alterar"), QStringLiteral("Alterar Registro"), QStringLiteral("alterar.bmp"), screen.alter},
        {QStringLiteral("&Excluir"), QStringLiteral("Excluir Registro"), QStringLiteral("excluir.bmp"), screen.remove},
        {QStringLiteral("&Visualizar"), QStringLiteral("Visualizar Registro"), QStringLiteral("visualiz.bmp"),
         screen.view},
        {QStringLiteral("&Pesquisar"), QStringLiteral("Pesquisa Registro"), QStringLiteral("pesquisa.bmp"),
         [&def, &order, &screen] { searchRegister(def, order, screen.searchStart); }},
        {screen.reportCaption, screen.reportToolTip, QStringLiteral("imprimir.bmp"), screen.report},
    };
    int row = kButtonTop;
    for (const ScreenButton& button : buttons) {
        auto* widget = new gui::TSButton(&dialog, button.caption, dataFolderFile(button.bitmap),
                                         afterwards(button.action));
        widget->setToolTip(button.toolTip);
        place(*widget, row, kButtonColumn, kButtonWidth, kButtonHeight);
        row += kButtonStep;
    }
    auto* exit = new gui::TSButton(&dialog, screen.exitCaption, dataFolderFile(QStringLiteral("saida.bmp")),
                                   [&dialog] { dialog.End(true); });
    exit->setToolTip(QStringLiteral("Sair do Cadastro"));
    place(*exit, row, kButtonColumn, kButtonWidth, kButtonHeight);

    auto* orderBox = new gui::TComboBox(&dialog, QStringLiteral("TORDEM"), gui::bindVar(order), def.fields.orderNames);
    orderBox->setOnChange(afterwards([&def, &order] { changeOrder(def.fields, order); }));
    place(*orderBox, screen.orderBoxRow, kButtonColumn, kButtonWidth, 12);

    dialog.Activate([browse] { browse->setFocus(); });
    table::closeAll();
}

} // namespace vz::registers
