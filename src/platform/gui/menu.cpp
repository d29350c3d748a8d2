/*
 * Builds popup menus whose highlighted item shows its message in the message bar found from the
 * menu's parent, with the default message put back when the menu hides; each item's action runs
 * guarded.
 */
#include "platform/gui/menu.h"

#include "platform/gui/held_failure.h"

#include "platform/gui/msgbar.h"

namespace vz::gui {

TMenu::TMenu(QWidget* parent) : QMenu(parent)
{
    connect(this, &QMenu::hovered, this, [this](QAction* item) {
        if (TMsgBar* bar = TMsgBar::of(parentWidget()))
            bar->SetMsg(item->statusTip());
    });
    connect(this, &QMenu::aboutToHide, this, [this] {
        // SetMsg with an empty text restores the bar's default message.
        if (TMsgBar* bar = TMsgBar::of(parentWidget()))
            bar->SetMsg({});
    });
}

QAction* TMenu::AddItem(const QString& caption, const QString& message, std::function<void()> action)
{
    QAction* item = addAction(caption);
    item->setObjectName(caption);
    item->setStatusTip(message);
    connect(item, &QAction::triggered, this, [action = std::move(action)] {
        if (action)
            guarded(action);
    });
    return item;
}

} // namespace vz::gui
