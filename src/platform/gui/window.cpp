#include "platform/gui/window.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/held_failure.h"
#include "platform/gui/msgbar.h"
#include "platform/gui/ribbon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace vz::gui {

TWindow::TWindow(const QString& title, const QBrush& background, const QString& name)
    : client_(new QWidget(this))
{
    setObjectName(name);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose, false);
    client_->setObjectName("client");
    setBackgroundBrush(*client_, background);
    setCentralWidget(client_);
}

TRibbonBar* TWindow::setRibbon(TRibbonBar* ribbon)
{
    ribbon_ = ribbon;
    auto* bar = new QToolBar(this);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->addWidget(ribbon);
    addToolBar(Qt::TopToolBarArea, bar);
    return ribbon;
}

TMsgBar* TWindow::setMsgBar(TMsgBar* bar)
{
    msgBar_ = bar;
    statusBar()->addWidget(bar, 1);
    statusBar()->setSizeGripEnabled(false);
    return bar;
}

void TWindow::Activate(bool maximized, std::function<bool()> valid)
{
    valid_ = std::move(valid);
    QEventLoop loop;
    const HeldFailureScope scope(loop);
    connect(this, &TWindow::closed, &loop, &QEventLoop::quit);
    if (maximized) {
        // Without a window manager (a bare X server) maximizing does nothing:
        // take the screen's working area first, then ask for the maximized state.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            setGeometry(screen->availableGeometry());
        showMaximized();
    }
    else
        show();
    loop.exec();
    rethrowHeldFailure();
}

TWindow* mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<TWindow*>(widget))
            return window;
    return nullptr;
}

void TWindow::closeEvent(QCloseEvent* event)
{
    if (valid_ && !guarded(false, valid_)) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

} // namespace vz::gui
