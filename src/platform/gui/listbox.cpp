/*
 * Keeps the list's current item and a bound text in step: choosing an item writes its text into
 * the variable and then runs the change action, while Refresh selects the item that matches the
 * variable.
 */
#include "platform/gui/listbox.h"

#include "platform/gui/held_failure.h"

namespace vz::gui {

TListBox::TListBox(QWidget* parent, const QString& name, Binding<QString> value, const QStringList& items)
    : QListWidget(parent), value_(std::move(value))
{
    setObjectName(name);
    addItems(items);
    Refresh();
    connect(this, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        if (value_.set)
            value_.set(text);
        if (onChange_)
            guarded(onChange_);
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        if (onDblClick_)
            guarded(onDblClick_);
    });
}

void TListBox::Refresh()
{
    if (!value_)
        return;
    // Blocking signals keeps a selection made from the variable from writing back into it or
    // running the change action.
    const QSignalBlocker block(this);
    const QList<QListWidgetItem*> matches = findItems(value_.get(), Qt::MatchExactly);
    setCurrentItem(matches.isEmpty() ? nullptr : matches.first());
}

} // namespace vz::gui
