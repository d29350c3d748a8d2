#pragma once
// The printer object of the object path: a document on the current printer
// whose text is placed on a character grid of the current font. A cell is as
// high as the font's height and as wide as its "B"; text at row r, column c
// has its left edge c - 1 cells and its top r - 1 cells from the printable
// area's origin (rows and columns below 1 count as 1). The pages are kept as
// the texts placed on them and laid out on whichever device shows or prints
// them, at that device's resolution.
#include <QString>

#include <memory>
#include <vector>

class QPrinter;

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
    void CharSay(int row, int column, const QString& text);
    void PAGEBEGIN();
    void PAGEEND();
    // PRINTEND: opens the print preview of the pages, not modal; the caller
    // goes on at once and the preview keeps the pages.
    void PRINTEND();

    // The texts placed so far, in order.
    const std::vector<PlacedText>& placed() const;
    // Lays the pages out on `printer` (the preview's or the print's device).
    void render(QPrinter& printer) const;

private:
    struct Document;
    static void draw(const Document& doc, QPrinter& printer);
    std::shared_ptr<Document> doc_;
};

} // namespace vz::print
