#pragma once
// The main window's message bar (TMsgBar): a default message centred, items of
// their own width and colour (TMsgItem), and the date, clock and keyboard-state
// indicators. SetMsg shows a passing message in place of the default one.
#include "platform/gui/colour.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

class QHBoxLayout;

namespace vz::gui {

class TMsgItem : public QLabel {
    Q_OBJECT
public:
    TMsgItem(QWidget* parent, const QString& text, int width, Colour textColour);
};

class TMsgBar : public QWidget {
    Q_OBJECT
public:
    TMsgBar(QWidget* parent, const QString& defaultMessage, bool clockAndDate = true,
            bool keyboard = true);

    // An empty text puts the default message back.
    void SetMsg(const QString& text);
    QString message() const;
    const QString& defaultMessage() const { return default_; }

    TMsgItem* AddItem(const QString& text, int width, Colour textColour);

    // The message bar of the main window a widget belongs to, if any.
    static TMsgBar* of(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tick();
    QLabel* indicator(const QString& name, int width);

    QString default_;
    QHBoxLayout* layout_;
    QLabel* message_;
    QLabel* date_ = nullptr;
    QLabel* clock_ = nullptr;
    QLabel* caps_ = nullptr;
    QLabel* insert_ = nullptr;
    QTimer timer_;
    bool capsOn_ = false;
};

} // namespace vz::gui
