#pragma once
// A multi-line edit (TMultiGet) bound to a text variable.
#include "platform/gui/binding.h"
#include "platform/gui/control.h"

#include <QPlainTextEdit>

namespace vz::gui {

class TMultiGet : public QPlainTextEdit, public Control {
    Q_OBJECT
public:
    TMultiGet(QWidget* parent, const QString& name, Binding<QString> value, bool readOnly = false);

    void Refresh() override;

private:
    Binding<QString> value_;
};

} // namespace vz::gui
