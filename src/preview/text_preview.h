#pragma once
// The entry of the text preview: shows a report text file page by page and
// erases it when the preview closes.
#include "preview/preview_options.h"

#include <QString>

#include <optional>

namespace vz::print {
class TDosPrn;
}

namespace vz::preview {

// Builds the preview of `file` titled `title` and shows it; a modal preview
// returns once its window has closed. The reports call it modal, with no
// spool flag and no port (the spool option and the current printer's port),
// and with their raw text printer, whose codes mark the pitch and the page
// ends (15, 18 and 12 without one). Without a modal flag it follows the MDI
// option: not modal while that is on.
void TXTPREVIEW(const QString& file, const QString& title, std::optional<bool> modal = true,
                std::optional<bool> spool = {}, const QString& port = {}, const print::TDosPrn* printer = nullptr);

} // namespace vz::preview
