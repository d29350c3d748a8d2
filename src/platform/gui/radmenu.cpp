#include "platform/gui/radmenu.h"

#include "platform/gui/held_failure.h"

#include <QRadioButton>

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
    });
}

void TRadMenu::Refresh()
{
    if (!value_)
        return;
    if (QAbstractButton* chosen = group_.button(value_.get()))
        chosen->setChecked(true);
}

} // namespace vz::gui
