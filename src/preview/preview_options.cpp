#include "preview/preview_options.h"

#include "platform/print/printer_selection.h"

namespace vz::preview {
namespace {

PreviewOptions& options()
{
    static PreviewOptions current;
    return current;
}

int& openCount()
{
    static int count = 0;
    return count;
}

} // namespace

PreviewOptions SETMTXTPREVIEW(std::optional<bool> mdi, std::optional<int> windowLimit, std::optional<int> zoom,
                              std::optional<bool> menu, std::optional<bool> spool)
{
    PreviewOptions& o = options();
    if (mdi)
        o.mdi = *mdi;
    if (windowLimit && *windowLimit > 0)
        o.windowLimit = *windowLimit;
    if (zoom && *zoom > 0)
        o.zoom = *zoom;
    if (menu)
        o.menu = *menu;
    o.spool = spool ? *spool : print::PRNGETPORT().contains(QStringLiteral("\\\\"));
    return o;
}

const PreviewOptions& previewOptions() { return options(); }

int openPreviews() { return openCount(); }

void countPreview(int change) { openCount() += change; }

} // namespace vz::preview
