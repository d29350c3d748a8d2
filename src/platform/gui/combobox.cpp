/*
 * TComboBox keeps a non-editable list's choice in step with a bound string. Refresh selects the
 * item whose text equals the variable. A choice by the operator writes the item's text back and
 * then runs onChange.
 */
#include "platform/gui/combobox.h"

#include "platform/gui/held_failure.h"

#include <QKeyEvent>

namespace vz::gui {

TComboBox::TComboBox(QWidget* parent, const QString& name, Binding<QString> value,
                     const QStringList& items)
    : QComboBox(parent), value_(std::move(value))
{
    setObjectName(name);
    setEditable(false);
    addItems(items);
    Refresh();
    // activated comes only from the operator's choice, never from setCurrentIndex, so Refresh does
    // not write back.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (value_.set)
            value_.set(itemText(index));
        if (onChange_)
            guarded(onChange_);
    });
}

void TComboBox::Refresh()
{
    const QSignalBlocker block(this);
    // findText gives -1 for text no item has, and an unbound value also gives -1; either way no
    // item is chosen.
    setCurrentIndex(value_ ? findText(value_.get()) : -1);
}

void TComboBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace vz::gui
