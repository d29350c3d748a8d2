#include "preview/preview_window.h"

#include "platform/gui/held_failure.h"

#include <QCloseEvent>

namespace vz::preview {

PreviewWindow::PreviewWindow(const QString& title)
{
    setObjectName(QStringLiteral("OPREVIEW"));
    setWindowTitle(title);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // Black text on the button face.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);
}

void PreviewWindow::closeEvent(QCloseEvent* event)
{
    if (valid && !gui::guarded(false, valid)) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

void PreviewWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (resized)
        gui::guarded(resized);
}

} // namespace vz::preview
