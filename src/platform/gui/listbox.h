#pragma once
// A list of texts (TListBox) bound to the text of the chosen item.
#include "platform/gui/binding.h"
#include "platform/gui/control.h"

#include <QListWidget>

namespace vz::gui {

class TListBox : public QListWidget, public Control {
    Q_OBJECT
public:
    TListBox(QWidget* parent, const QString& name, Binding<QString> value, const QStringList& items);

    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    void setOnDblClick(std::function<void()> onDblClick) { onDblClick_ = std::move(onDblClick); }
    void Refresh() override;

private:
    Binding<QString> value_;
    std::function<void()> onChange_;
    std::function<void()> onDblClick_;
};

} // namespace vz::gui
