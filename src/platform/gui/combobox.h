#pragma once
// A drop-down list without typing (TComboBox), bound to the text of the chosen
// item (empty: none chosen). Enter moves the focus to the next control.
#include "platform/gui/binding.h"
#include "platform/gui/control.h"

#include <QComboBox>

namespace vz::gui {

class TComboBox : public QComboBox, public Control {
    Q_OBJECT
public:
    TComboBox(QWidget* parent, const QString& name, Binding<QString> value, const QStringList& items);

    // Runs after the operator changes the choice (the variable already holds it).
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    void Refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Binding<QString> value_;
    std::function<void()> onChange_;
};

} // namespace vz::gui
