#include "preview/text_preview.h"

#include "preview/preview_window.h"
#include "preview/text_preview_window.h"

#include <QObject>

#include <memory>

namespace vz::preview {

namespace {

// Keeps a preview that is not modal, with its window, until the window has
// closed and its close has returned.
class OpenPreview : public QObject {
public:
    explicit OpenPreview(std::unique_ptr<TTxtPreview> preview) : preview_(std::move(preview))
    {
        connect(static_cast<PreviewWindow*>(preview_->window()), &PreviewWindow::closed, this, &QObject::deleteLater);
    }

private:
    std::unique_ptr<TTxtPreview> preview_;
};

} // namespace

void TXTPREVIEW(const QString& file, const QString& title, std::optional<bool> modal, std::optional<bool> spool,
                const QString& port, const print::TDosPrn* printer)
{
    std::unique_ptr<TTxtPreview> preview = TTxtPreview::New(file, nullptr, modal, title, spool, port, printer);
    if (!preview)
        return;
    preview->Activate();
    if (preview->modal())
        return;
    new OpenPreview(std::move(preview)); // deletes itself, and the preview, once the window has closed
}

} // namespace vz::preview
