#pragma once
// A text on a dialog (TSay): fixed, or read from a getter at every Refresh.
#include "platform/gui/colour.h"
#include "platform/gui/control.h"

#include <QLabel>
#include <functional>

namespace vz::gui {

class TSay : public QLabel, public Control {
    Q_OBJECT
public:
    TSay(QWidget* parent, const QString& name, const QString& text);
    TSay(QWidget* parent, const QString& name, std::function<QString()> text);

    void SetText(const QString& text);
    void SetColor(Colour text, Colour back);
    void Refresh() override;

    // The text is never cut: the control widens to it, and its window with it.
    void setFitsText(bool on);

private:
    void fitText();

    std::function<QString()> text_;
    bool fitsText_ = false;
};

} // namespace vz::gui
