#include "platform/gui/radmenu.h"

#include "platform/gui/held_failure.h"

#include <QEvent>
#include <QRadioButton>

#include <utility>

namespace vz::gui {

TRadMenu::TRadMenu(QWidget* parent, const QString& name, Binding<int> value, const QStringList& items,
                   int itemWidth, int itemHeight)
    : QWidget(parent), value_(std::move(value))
{
    setObjectName(name);
    int number = 1;
    for (const QString& caption : items) {
        auto* radio = new QRadioButton(caption, this);
        radio->setObjectName(caption);
        radio->setGeometry(0, (number - 1) * itemHeight, itemWidth, itemHeight);
        group_.addButton(radio, number++);
    }
    resize(itemWidth, itemHeight * static_cast<int>(items.size()));
    Refresh();
    connect(&group_, &QButtonGroup::idClicked, this, [this](int id) {
        if (value_.set)
            value_.set(id);
        if (onChange_)
            guarded(onChange_);
        const int keyed = std::exchange(keyed_, 0);
        if (const auto next = nextAfterKey_.find(id); keyed == id && next != nextAfterKey_.end() && next->second)
            next->second->setFocus(Qt::ShortcutFocusReason);
    });
}

void TRadMenu::setFocusAfterKey(int number, QWidget* next)
{
    nextAfterKey_[number] = next;
    if (QAbstractButton* button = group_.button(number))
        button->installEventFilter(this);
}

bool TRadMenu::eventFilter(QObject* watched, QEvent* event)
{
    // The Alt+letter reaches the item as a shortcut; its click follows.
    if (event->type() == QEvent::Shortcut)
        if (auto* button = qobject_cast<QAbstractButton*>(watched))
            keyed_ = group_.id(button);
    return QWidget::eventFilter(watched, event);
}

void TRadMenu::Refresh()
{
    if (!value_)
        return;
    if (QAbstractButton* chosen = group_.button(value_.get()))
        chosen->setChecked(true);
}

} // namespace vz::gui
