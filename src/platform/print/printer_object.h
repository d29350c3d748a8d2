#pragma once
// The printer object of the object path: a document on the current printer
// whose text is placed on a character grid of the current font. A cell is as
// high as the font's height and as wide as its "B" (a font given a width is
// that wide); text at row r, column c has its left edge c - 1 cells and its
// top r - 1 cells from the printable area's origin (rows and columns below 1
// count as 1). Printer pixels are those of the current printer's own
// resolution (a queue's as its driver states it, a PDF file's
// kPdfResolution), so a font width in printer pixels is the width that
// printer gives it. The pages are kept as the texts placed on them and laid
// out on whichever device shows or prints them, scaled to that device's
// resolution; what runs past the printable area's right edge is left off.
// Boxes, lines and bitmaps are placed in printer pixels from the same origin
// and scaled likewise.
#include <QColor>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPageRanges;
class QPrinter;
class QPrintPreviewDialog;

namespace vz::print {

struct PrinterFont {
    QString name;          // a missing font gets the system's substitute
    double points = 12;    // the height, which is also the grid's row height
    int width = 0;         // character width in printer pixels; 0: the font's own
    bool operator==(const PrinterFont&) const = default;
};

// One text placed on a page (pages count from 1).
struct PlacedText {
    int page;
    PrinterFont font;
    int row;
    int column;
    QString text;
    bool operator==(const PlacedText&) const = default;
};

// A pen (TPen): its width in printer pixels and its colour.
struct PrinterPen {
    int width = 1;
    QColor color = Qt::black;
    bool operator==(const PrinterPen&) const = default;
};

// A box, a line or a bitmap drawn on a page, corners in printer pixels.
struct DrawnFigure {
    enum class Kind { Box, Line, Bitmap };
    int page;
    Kind kind;
    QPoint from;    // box and bitmap: top left; line: its first point
    QPoint to;      // box and bitmap: bottom right; line: its second point
    PrinterPen pen; // unused for a bitmap
    QString file;   // the bitmap's file
    bool operator==(const DrawnFigure&) const = default;
};

// Called while pages are laid out: the page reached and the number of pages.
using PageProgress = std::function<void(int page, int pages)>;

class TPrinter {
public:
    // PRINTBEGIN: the document `title` on the current printer, without a dialog.
    explicit TPrinter(const QString& title);
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Whether the current printer can be used (hDC).
    bool hasDevice() const;
    int nHorzRes() const;   // page width in printer pixels
    int nLogPixelX() const; // dots per inch along the width

    void SetFont(const PrinterFont& font);
    // A control character of the text is placed as a blank (page_text.h).
    void CharSay(int row, int column, const QString& text);
    // The same in `font`, which does not become the current font.
    void CharSay(int row, int column, const QString& text, const PrinterFont& font);

    // Centimetres from the printable area's origin (down, right) to printer
    // pixels (x right, y down).
    QPoint Cmtr2Pix(double row, double column) const;
    void Box(int top, int left, int bottom, int right, const PrinterPen& pen);
    void Line(int top, int left, int bottom, int right, const PrinterPen& pen);
    // The picture of a bitmap file stretched over the area; a file that cannot
    // be read draws nothing.
    void SayBitmap(int top, int left, const QString& file, int width, int height);
    void PAGEBEGIN();
    void PAGEEND();
    // PRINTEND: opens the print preview of the pages, not modal, laying them
    // out for it with `progress`; the caller goes on at once and the preview
    // keeps the pages. Its Print (Ctrl+P) opens the print dialog on the
    // current printer and prints there; a queue that refuses the job is told
    // and the preview stays open.
    void PRINTEND(const PageProgress& progress = {});

    // Prints the pages on the current printer without a dialog: the PDF file,
    // or the queue as one PDF job. Empty when done; otherwise the reason.
    QString print() const;

    // The texts placed so far, in order.
    std::vector<PlacedText> placed() const;
    // The boxes, lines and bitmaps drawn so far, in order.
    const std::vector<DrawnFigure>& drawn() const;
    // Lays the pages out on `printer` (the preview's or the print's device).
    void render(QPrinter& printer) const;

private:
    struct Document;
    // False when `printer` cannot be drawn on. Only the pages of `pages` when it is not empty.
    static bool draw(const Document& doc, QPrinter& printer, const QPageRanges& pages,
                     const PageProgress& progress = {});
    static QString print(const Document& doc, QPrinter& printer);
    static void printFromPreview(QPrintPreviewDialog& preview, Document& doc);
    std::shared_ptr<Document> doc_;
};

} // namespace vz::print
