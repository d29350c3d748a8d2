#pragma once
// The ribbon's button (TRBtn): a large bitmap over its caption that runs an
// action or opens its popup menu. With no action it is a caption plate (the
// "SAYBUTTON" kind), optionally rounded with inner and outer border colours.
#include "platform/gui/btnbmp.h"

#include <optional>

namespace vz::gui {

class TMenu;

class TRBtn : public TBtnBmp {
    Q_OBJECT
public:
    TRBtn(QWidget* parent, const QString& caption, const QString& bitmapFile,
          std::function<void()> action = {});

    // The button opens this menu (owned by the button) instead of running an action.
    void setPopup(TMenu* menu);
    TMenu* popup() const { return popup_; }
    void setBorder(Colour inner, Colour outer, bool rounded);

protected:
    void paintFrame(QPainter& painter) override;

private:
    TMenu* popup_ = nullptr;
    std::optional<Colour> inner_;
    std::optional<Colour> outer_;
    bool rounded_ = false;
};

} // namespace vz::gui
