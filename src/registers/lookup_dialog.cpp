#include "registers/lookup_dialog.h"

#include "session/focus_move.h"

#include "platform/gui/browse.h"
#include "platform/gui/btnbmp.h"
#include "platform/gui/combobox.h"
#include "platform/gui/dialog.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/msgget.h"
#include "platform/rows/table_rows.h"
#include "platform/table/workarea.h"
#include "session/texts.h"

#include <QFont>

#include <memory>

namespace vz::registers {

namespace {

// The lists' layout, in pixels: the browse on the left, a column of buttons
// on its right with the order box under them.
constexpr int kBrowseWidth = 405;
constexpr int kBrowseHeight = 345;
constexpr int kButtonsLeft = 435;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 26;
constexpr int kButtonStep = 30;

} // namespace

bool showList(const LookupDef& def, bool doubleClickPick, const std::vector<ListButton>& extraButtons)
{
    table::WorkArea& area = selectRegister(def);
    area.ordSetFocus(def.initialOrder);
    area.goTop();
    bool picked = false;
    QString order = def.orderNames.value(def.initialOrder - 1);

    gui::TDialog dialog(def.listTitle, kButtonsLeft + kButtonWidth + 15, kBrowseHeight + 10);
    auto* browse =
        new gui::TXBrowse(&dialog, QStringLiteral("browse"), std::make_unique<rows::TableRows>(def.alias));
    browse->setFont(QFont(QStringLiteral("Arial")));
    browse->AddColumn(def.codeHeader, def.codeColumnWidth, Qt::AlignLeft, [&def] { return currentCode(def); });
    browse->AddColumn(def.nameHeader, def.nameColumnWidth, Qt::AlignLeft, [&def] { return currentName(def); });
    browse->setGeometry(2, 4, kBrowseWidth, kBrowseHeight);
    browse->setOnDblClick([&] {
        picked = doubleClickPick;
        dialog.End(true);
    });
    browse->setOnEnter([&] {
        picked = true;
        dialog.End(true);
    });
    // After anything that moved the table: the browse shows it and takes the focus.
    const auto backToBrowse = [browse] {
        browse->Refresh();
        session::XSETFOCUS(browse);
    };

    const QFont buttonFont(QStringLiteral("Times New Roman"));
    int row = 0;
    const auto addButton = [&](const QString& caption, const QString& toolTip, const QString& bitmap,
                               std::function<void()> action) {
        auto* button = new gui::TSButton(&dialog, caption, dataFolderFile(bitmap), std::move(action));
        button->setToolTip(toolTip);
        button->setFont(buttonFont);
        button->setGeometry(kButtonsLeft, 8 + row++ * kButtonStep, kButtonWidth, kButtonHeight);
    };
    addButton(def.codeButton, QStringLiteral("Pesquisar Código"), QStringLiteral("pesquisa.bmp"), [&] {
        searchByCode(def);
        backToBrowse();
    });
    addButton(def.nameButton, QStringLiteral("Pesquisar Nome"), QStringLiteral("pesquisa.bmp"), [&] {
        searchByName(def);
        backToBrowse();
    });
    addButton(QStringLiteral("&Sair"), QStringLiteral("Sair"), QStringLiteral("saida.bmp"), [&] {
        picked = false;
        dialog.End(false);
    });
    for (const ListButton& extra : extraButtons) {
        addButton(extra.caption, extra.toolTip, extra.bitmap, [&extra, &backToBrowse] {
            extra.action();
            backToBrowse();
        });
    }

    auto* orderBox = new gui::TComboBox(&dialog, QStringLiteral("TORDEM"), gui::bindVar(order), def.orderNames);
    orderBox->setFont(buttonFont);
    orderBox->setGeometry(kButtonsLeft, 8 + row * kButtonStep, kButtonWidth, kButtonHeight);
    orderBox->setOnChange([&] {
        changeOrder(def, order);
        backToBrowse();
    });

    dialog.Activate([browse] { browse->setFocus(Qt::OtherFocusReason); });
    return picked;
}

void searchByCode(const LookupDef& def)
{
    table::WorkArea& area = selectRegister(def);
    QString input;
    if (def.orderBeforeAsking) {
        area.ordSetFocus(1);
        input = QString(def.codeWidth, QLatin1Char(' '));
    } else {
        input = currentCode(def);
    }
    if (gui::MSGGET(session::kSearchTitle, def.codePrompt, input, dataFolderFile(QStringLiteral("LUPA.BMP"))))
        findByCode(def, input);
}

void searchByName(const LookupDef& def)
{
    table::WorkArea& area = selectRegister(def);
    if (def.orderBeforeAsking)
        area.ordSetFocus(2);
    QString input(def.nameWidth, QLatin1Char(' '));
    if (gui::MSGGET(session::kSearchTitle, session::kTypeName, input,
                    dataFolderFile(QStringLiteral("LUPA.BMP"))))
        findByName(def, input);
}

bool listLookup(const LookupDef& def, bool doubleClickPick, const LookupCaller& caller,
                const std::vector<ListButton>& extraButtons)
{
    if (showList(def, doubleClickPick, extraButtons)) {
        takeCurrent(def, caller);
        if (def.refocusAfterPick && caller.codeControl)
            session::XSETFOCUS(caller.codeControl);
    }
    return true;
}

bool checkLookup(const LookupDef& def, const LookupCaller& caller, const std::vector<ListButton>& extraButtons)
{
    if (!checkTypedCode(def, caller)) {
        gui::MSGALERT(def.missMessage, session::kInformation);
        listLookup(def, true, caller, extraButtons);
    }
    takeCurrent(def, caller);
    return true;
}

gui::TBtnBmp* magnifierButton(QWidget* parent, const QString& name, std::function<void()> openList)
{
    auto* button = new gui::TBtnBmp(parent, QString(), dataFolderFile(QStringLiteral("lupa2.bmp")), std::move(openList));
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    // Like a cancel button, it is pressed without the check of the field being
    // typed: its list only fills a code field, which is checked when left.
    button->setCancel(true);
    return button;
}

} // namespace vz::registers
