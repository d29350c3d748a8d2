#pragma once
// Which pages a print command of the preview sends: the page list split by
// STR2ARR2, and the page numbers of each choice of the print dialog, in the
// order they go to the printer.
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace vz::preview {

// An item of STR2ARR2: a text, or the parts of a text that held the sub-delimiter.
using ListItem = std::variant<QString, QStringList>;

// Splits `text` at every `delimiter`; an item holding `subDelimiter` (when
// one is given) becomes the list of its parts. "1,3,5-7" with "," and "-"
// gives "1", "3" and ("5", "7").
std::vector<ListItem> STR2ARR2(const QString& text, const QString& delimiter = QStringLiteral(","),
                               const QString& subDelimiter = {});

// The value of a page number as typed: leading and trailing blanks ignored,
// the digits up to the first other character; 0 when there are none.
int pageNumberOf(const QString& text);

enum class PageChoice { All = 1, Shown, Even, Odd, Range, List };

// The print dialog's values.
struct PrintRequest {
    int choice = static_cast<int>(PageChoice::All);
    int first = 1;
    int last = 1;
    QString list;    // pages and ranges: "1,3,5-7"
    int copies = 1;
};

// The pages sent, every copy in turn. A single page number that names no
// page (0, or above `pageCount`) stands for an empty page, which is sent all
// the same; a range of the list stops at the last page.
std::vector<int> pageSequence(const PrintRequest& request, int pageCount, int shownPage);

} // namespace vz::preview
