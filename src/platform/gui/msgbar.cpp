/*
 * Builds the message bar as one horizontal row: the message label comes first and stretches, added
 * items are inserted right after it, and the indicators follow in the order the constructor
 * creates them. A one-second timer and an application-wide key filter both call tick, which
 * rewrites each indicator present from the clock, the tracked Caps Lock state and the edit field's
 * insert mode.
 */
#include "platform/gui/msgbar.h"

#include "platform/gui/get.h"
#include "platform/os/clock.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMainWindow>

namespace vz::gui {

TMsgItem::TMsgItem(QWidget* parent, const QString& text, int width, Colour textColour)
    : QLabel(text, parent)
{
    setObjectName(text);
    setFixedWidth(width);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, toQColor(textColour));
    setPalette(p);
}

TMsgBar::TMsgBar(QWidget* parent, const QString& defaultMessage, bool clockAndDate, bool keyboard)
    : QWidget(parent), default_(defaultMessage), layout_(new QHBoxLayout(this)),
      message_(new QLabel(defaultMessage, this))
{
    setObjectName("OMSGBAR");
    layout_->setContentsMargins(2, 1, 2, 1);
    message_->setObjectName("message");
    message_->setAlignment(Qt::AlignCenter);
    // Stretch factor 1 gives the message all the room the fixed-width labels leave.
    layout_->addWidget(message_, 1);
    if (keyboard) {
        // Lock-key states cannot be read portably: they follow the keys pressed here.
        caps_ = indicator("caps", 40);
        insert_ = indicator("insert", 40);
        qApp->installEventFilter(this);
    }
    if (clockAndDate) {
        date_ = indicator("date", 80);
        clock_ = indicator("clock", 70);
        connect(&timer_, &QTimer::timeout, this, &TMsgBar::tick);
        timer_.start(1000);
    }
    // Fills the indicators at once rather than at the first timer tick; with no clock, this is
    // their only fill until a key is pressed.
    tick();
}

QLabel* TMsgBar::indicator(const QString& name, int width)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setFixedWidth(width);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    layout_->addWidget(label);
    return label;
}

void TMsgBar::SetMsg(const QString& text) { message_->setText(text.isEmpty() ? default_ : text); }

QString TMsgBar::message() const { return message_->text(); }

TMsgItem* TMsgBar::AddItem(const QString& text, int width, Colour textColour)
{
    auto* item = new TMsgItem(this, text, width, textColour);
    // Index 1 places each new item directly after the message, so the most recently added item
    // stands leftmost among the items.
    layout_->insertWidget(1, item);
    return item;
}

TMsgBar* TMsgBar::of(QWidget* widget)
{
    // Walks up from the widget: a bar that is a direct child of any ancestor is taken first; on
    // reaching a main window, its bar is searched for at any depth and the walk stops there.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* bar = w->findChild<TMsgBar*>(QString(), Qt::FindDirectChildrenOnly))
            return bar;
        if (auto* main = qobject_cast<QMainWindow*>(w))
            return main->findChild<TMsgBar*>();
    }
    return nullptr;
}

bool TMsgBar::eventFilter(QObject* watched, QEvent* event)
{
    // Only presses delivered to widgets count, so each press flips capsOn_ once; returning false
    // lets every key still reach its widget.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_CapsLock)
            capsOn_ = !capsOn_;
        // The edit field toggles the insert mode itself; show it after the key.
        QTimer::singleShot(0, this, &TMsgBar::tick);
    }
    return false;
}

void TMsgBar::tick()
{
    const QDateTime now = os::clock::now();
    if (date_)
        date_->setText(now.toString("dd/MM/yyyy"));
    if (clock_)
        clock_->setText(now.toString("hh:mm:ss"));
    if (caps_)
        caps_->setText(capsOn_ ? "CAPS" : "");
    if (insert_)
        insert_->setText(insertMode() ? "INS" : "");
}

} // namespace vz::gui
