#pragma once
// A framed group of controls with an optional caption (TGroup).
#include <QGroupBox>

namespace vz::gui {

class TGroup : public QGroupBox {
    Q_OBJECT
public:
    TGroup(QWidget* parent, const QString& caption, const QString& name = {})
        : QGroupBox(caption, parent)
    {
        setObjectName(name.isEmpty() ? caption : name);
    }
};

} // namespace vz::gui
