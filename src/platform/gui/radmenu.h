#pragma once
// A group of radio buttons (TRadMenu) bound to the number of the chosen item (1-based).
#include "platform/gui/binding.h"
#include "platform/gui/control.h"

#include <QButtonGroup>
#include <QPointer>
#include <QWidget>

#include <map>

namespace vz::gui {

class TRadMenu : public QWidget, public Control {
    Q_OBJECT
public:
    // Items stand one under the other, itemHeight pixels apart.
    TRadMenu(QWidget* parent, const QString& name, Binding<int> value, const QStringList& items,
             int itemWidth = 120, int itemHeight = 20);

    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    // An item chosen by its Alt+letter moves the focus on to `next` (the
    // field the item enables), so that what is typed next goes there.
    void setFocusAfterKey(int number, QWidget* next);
    void Refresh() override;
    QAbstractButton* item(int number) const { return group_.button(number); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Binding<int> value_;
    QButtonGroup group_;
    std::function<void()> onChange_;
    std::map<int, QPointer<QWidget>> nextAfterKey_;
    int keyed_ = 0; // the item whose Alt+letter was pressed, until its click
};

} // namespace vz::gui
