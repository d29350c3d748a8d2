#pragma once
// Buttons that draw a bitmap over their caption: TBtnBmp, and TSButton, the
// feature dialogs' button, which swaps white and teal while the mouse is over it.
#include "platform/gui/colour.h"
#include "platform/gui/control.h"

#include <QAbstractButton>
#include <QPixmap>
#include <functional>

namespace vz::gui {

class TBtnBmp : public QAbstractButton, public Control {
    Q_OBJECT
public:
    // A missing bitmap leaves the caption alone. The object name is the caption.
    TBtnBmp(QWidget* parent, const QString& caption, const QString& bitmapFile,
            std::function<void()> action = {});

    void setAction(std::function<void()> action) { action_ = std::move(action); }
    void SetColor(Colour text, Colour back);
    Colour textColour() const { return text_; }
    Colour backColour() const { return back_; }
    const QPixmap& bitmap() const { return bitmap_; }
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The frame behind bitmap and caption; the ribbon button draws its own.
    virtual void paintFrame(QPainter& painter);

private:
    std::function<void()> action_;
    QPixmap bitmap_;
    Colour text_ = kBlack;
    Colour back_;
};

class TSButton : public TBtnBmp {
    Q_OBJECT
public:
    TSButton(QWidget* parent, const QString& caption, const QString& bitmapFile,
             std::function<void()> action = {});

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

} // namespace vz::gui
