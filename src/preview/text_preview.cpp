#include "preview/text_preview.h"

#include "preview/preview_window.h"
#include "preview/text_preview_window.h"

#include <QTimer>

namespace vz::preview {

void TXTPREVIEW(const QString& file, const QString& title, std::optional<bool> modal, std::optional<bool> spool,
                const QString& port, const print::TDosPrn* printer)
{
    std::unique_ptr<TTxtPreview> preview = TTxtPreview::New(file, nullptr, modal, title, spool, port, printer);
    if (!preview)
        return;
    preview->Activate();
    if (preview->modal())
        return;
    // A preview that is not modal lives on with its window until it closes.
    TTxtPreview* open = preview.release();
    auto* window = static_cast<PreviewWindow*>(open->window());
    QObject::connect(window, &PreviewWindow::closed, window, [open] { QTimer::singleShot(0, [open] { delete open; }); });
}

} // namespace vz::preview
