#pragma once
// The object path's print preview worked by the mouse: each click goes through
// the window system as the operator's does, so a preview that a modal window
// blocks takes none of them. Header-only: it needs Qt Test and Qt's print
// support.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace vz::test {

// The preview a report opened and left open (PRINTEND); none when there is none.
inline QPrintPreviewDialog* shownPrintPreview()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(w); preview && preview->isVisible())
            return preview;
    return nullptr;
}

inline double previewZoom(QPrintPreviewDialog& preview)
{
    auto* view = preview.findChild<QPrintPreviewWidget*>();
    return view ? view->zoomFactor() : 0;
}

// Clicks the button of the preview's tool bar whose action reads `text`
// ("Zoom in", "Print"); false when the tool bar shows no such button.
inline bool clickPreviewButton(QPrintPreviewDialog& preview, const QString& text)
{
    for (QToolButton* button : preview.findChildren<QToolButton*>()) {
        if (!button->isVisible() || !button->defaultAction() || button->defaultAction()->text() != text)
            continue;
        QTest::mouseClick(preview.windowHandle(), Qt::LeftButton, {},
                          button->mapTo(&preview, button->rect().center()));
        return true;
    }
    return false;
}

// What the operator got from the preview a report left open over `caller`.
struct PreviewUse {
    bool previewShown = false;
    bool callerOpen = false;
    double zoomBefore = 0;
    double zoomAfter = 0;
    bool printDialogShown = false;
    bool closedByPrint = false; // the preview closes once it has printed
};

// Zooms in the preview a report left open over `caller`.
inline PreviewUse zoomInPreview(const QWidget& caller)
{
    PreviewUse use;
    QPrintPreviewDialog* preview = shownPrintPreview();
    use.previewShown = preview != nullptr;
    use.callerOpen = caller.isVisible();
    // Shown and laid out first: until then the fitted zoom still follows the size.
    if (!preview || !QTest::qWaitForWindowExposed(preview))
        return use;
    QCoreApplication::processEvents();
    use.zoomBefore = previewZoom(*preview);
    clickPreviewButton(*preview, QStringLiteral("Zoom in"));
    use.zoomAfter = previewZoom(*preview);
    return use;
}

// Prints from the shown preview: its print button runs its print dialog,
// which this accepts.
inline void printFromPreview(PreviewUse& use)
{
    QPrintPreviewDialog* preview = shownPrintPreview();
    if (!preview)
        return;
    const QPointer<QPrintPreviewDialog> alive(preview);
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&poll, &use] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QPrintDialog*>(w); dialog && dialog->isVisible()) {
                poll.stop();
                use.printDialogShown = true;
                dialog->accept();
                return;
            }
        }
    });
    poll.start();
    clickPreviewButton(*preview, QStringLiteral("Print"));
    use.closedByPrint = !alive || !alive->isVisible();
}

// What went wrong in `use`, which printed to the PDF file `pdf`; empty when
// the preview showed over its open caller, zoomed in, printed and closed.
inline QString previewUseFault(const PreviewUse& use, const QString& pdf)
{
    if (!use.previewShown)
        return QStringLiteral("no preview shown");
    if (!use.callerOpen)
        return QStringLiteral("the calling screen had closed");
    if (!(use.zoomAfter > use.zoomBefore))
        return QStringLiteral("zoom in did nothing: %1 -> %2").arg(use.zoomBefore).arg(use.zoomAfter);
    if (!use.printDialogShown)
        return QStringLiteral("the print button opened no print dialog");
    if (!use.closedByPrint)
        return QStringLiteral("the preview stayed open after printing");
    if (QFileInfo(pdf).size() <= 0)
        return QStringLiteral("nothing printed to ") + pdf;
    return {};
}

inline PreviewUse zoomInAndPrint(const QWidget& caller)
{
    PreviewUse use = zoomInPreview(caller);
    printFromPreview(use);
    return use;
}

} // namespace vz::test
