#pragma once
// A group of radio buttons (TRadMenu) bound to the number of the chosen item (1-based).
#include "platform/gui/binding.h"
#include "platform/gui/control.h"

#include <QButtonGroup>
#include <QWidget>

namespace vz::gui {

class TRadMenu : public QWidget, public Control {
    Q_OBJECT
public:
    // Items stand one under the other, itemHeight pixels apart.
    TRadMenu(QWidget* parent, const QString& name, Binding<int> value, const QStringList& items,
             int itemWidth = 120, int itemHeight = 20);

    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    void Refresh() override;
    QAbstractButton* item(int number) const { return group_.button(number); }

private:
    Binding<int> value_;
    QButtonGroup group_;
    std::function<void()> onChange_;
};

} // namespace vz::gui
