#pragma once
// The preview's options, one set for the whole process, and the count of
// previews open now.
#include <optional>

namespace vz::preview {

struct PreviewOptions {
    bool mdi = true;     // a preview opened without a modal flag is not modal
    int windowLimit = 10; // previews open at once
    int zoom = 2;        // 1: a preview starts zoomed; else its first page decides
    bool menu = false;   // the preview also builds its window menu
    bool spool = false;  // default spool flag of a preview
    bool operator==(const PreviewOptions&) const = default;
};

// Changes the options and returns them. The MDI and menu options change when
// given; the window limit and the zoom when given and above 0; the spool
// option always: to the value given or, with none, to whether the current
// printer's port holds two consecutive backslashes (a network printer).
PreviewOptions SETMTXTPREVIEW(std::optional<bool> mdi = {}, std::optional<int> windowLimit = {},
                              std::optional<int> zoom = {}, std::optional<bool> menu = {},
                              std::optional<bool> spool = {});

const PreviewOptions& previewOptions();

// Previews open now: raised when one is shown, lowered when it is destroyed.
int openPreviews();
void countPreview(int change);

} // namespace vz::preview
