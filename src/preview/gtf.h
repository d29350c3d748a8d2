#pragma once
// The formatted page text the preview's view shows (GTF): a header, a table of
// four fixed-pitch fonts, then the page's text with font switches in place of
// the printer's pitch codes. Fonts 1 and 2 are the normal and condensed pitch
// of the small pair, 3 and 4 of the large (zoomed) pair.
#include <QByteArray>
#include <QColor>
#include <QStringList>

#include <vector>

namespace vz::preview {

// The byte string that up to five code values describe: the values are joined
// with ",", then each item up to the first empty one gives the byte of its
// decimal code ("15" gives byte 15), or is copied as it is when it begins
// with a letter.
QByteArray Command(const QStringList& values);

// The printer's page codes that the page text carries.
struct PageCodes {
    QByteArray compress = QByteArray(1, 15);
    QByteArray normal = QByteArray(1, 18);
    QByteArray formFeed = QByteArray(1, 12);
};

struct GtfPage {
    QByteArray text;
    bool zoom = false; // the page starts in the large pair (it holds condensed text)
};

// A page of the page table as GTF, the colour being the window text's. A text
// that already is GTF comes back unchanged, with `zoomBefore` as its zoom.
GtfPage toGtf(const QByteArray& page, const PageCodes& codes, QColor textColour, bool zoomBefore);

// The GTF text with every font switch moved to the large pair (zoom on) or
// to the small one (zoom off).
QByteArray zoomGtf(QByteArray gtf, bool zoomOn);

// A font of the table and the run of text written in it.
struct GtfFont {
    QByteArray face;
    int height = 0;
    int width = 0;
};
struct GtfRun {
    int font = 1;      // 1 to 4
    QColor colour;
    QByteArray text;   // the page's own bytes (OEM), line ends included
};
struct GtfDocument {
    std::vector<GtfFont> fonts;
    std::vector<GtfRun> runs;
};

// Reads a GTF text back into its font table and its runs; a text that is not
// GTF gives no runs.
GtfDocument parseGtf(const QByteArray& gtf);

} // namespace vz::preview
