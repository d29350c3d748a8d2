// The printer object's placing calls: the texts and figures a report puts on
// the pages are only recorded here, so that the reports' code reaches no
// part of the print system until the pages are shown or printed.
#include "platform/print/printer_document.h"
#include "platform/print/page_text.h"

#include <algorithm>
#include <cmath>

namespace vz::print {
namespace {

constexpr double kCentimetresPerInch = 2.54;

} // namespace

bool TPrinter::hasDevice() const { return doc_->valid; }

int TPrinter::nHorzRes() const { return doc_->horzRes; }

int TPrinter::nLogPixelX() const { return doc_->dpiX; }

void TPrinter::SetFont(const PrinterFont& font) { doc_->font = font; }

void TPrinter::CharSay(int row, int column, const QString& text) { CharSay(row, column, text, doc_->font); }

void TPrinter::CharSay(int row, int column, const QString& text, const PrinterFont& font)
{
    doc_->placed.push_back({std::max(doc_->pages, 1), font, row, column, pageText(text)});
}

QPoint TPrinter::Cmtr2Pix(double row, double column) const
{
    return {static_cast<int>(std::lround(column * doc_->dpiX / kCentimetresPerInch)),
            static_cast<int>(std::lround(row * doc_->dpiY / kCentimetresPerInch))};
}

void TPrinter::Box(int top, int left, int bottom, int right, const PrinterPen& pen)
{
    doc_->drawn.push_back({std::max(doc_->pages, 1), DrawnFigure::Kind::Box, {left, top}, {right, bottom}, pen, {}});
}

void TPrinter::Line(int top, int left, int bottom, int right, const PrinterPen& pen)
{
    doc_->drawn.push_back({std::max(doc_->pages, 1), DrawnFigure::Kind::Line, {left, top}, {right, bottom}, pen, {}});
}

void TPrinter::PAGEBEGIN() { ++doc_->pages; }

void TPrinter::PAGEEND() {}

} // namespace vz::print
