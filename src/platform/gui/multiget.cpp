#include "platform/gui/multiget.h"

namespace vz::gui {

TMultiGet::TMultiGet(QWidget* parent, const QString& name, Binding<QString> value, bool readOnly)
    : QPlainTextEdit(parent), value_(std::move(value))
{
    setObjectName(name);
    setReadOnly(readOnly);
    Refresh();
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (value_.set)
            value_.set(toPlainText());
    });
}

void TMultiGet::Refresh()
{
    if (!value_)
        return;
    const QSignalBlocker block(this);
    setPlainText(value_.get());
}

} // namespace vz::gui
