/*
 * Thin wrappers over Qt's event loop, override cursor and primary screen.
 */
#include "platform/gui/events.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>

namespace vz::gui {

void SYSREFRESH() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void SYSWAIT(double seconds)
{
    QEventLoop loop;
    // The seconds are truncated to milliseconds: 1.5 waits 1500 ms, and 0.0004 gives 0, which ends
    // at the loop's first pass.
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

void CursorWait()
{
    // Only one wait cursor is ever pushed, however often this is called.
    if (!QApplication::overrideCursor())
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CursorArrow()
{
    // Pops the whole override stack, including cursors set elsewhere.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

QSize SCRRESOLUTION()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // An empty size when there is no screen.
    return screen ? screen->size() : QSize();
}

} // namespace vz::gui
