#include "platform/print/printer_object.h"

#include "platform/print/printer_selection.h"
#include "platform/print/system_printers.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWindow>

#include <algorithm>

namespace vz::print {
namespace {

// The font on `device`: its height in points and, when given, its character
// width stretched to `width` device pixels.
QFont deviceFont(const PrinterFont& wanted, QPaintDevice& device)
{
    QFont font(wanted.name);
    font.setPointSizeF(wanted.points);
    font = QFont(font, &device);
    if (wanted.width > 0) {
        const int natural = QFontMetrics(font, &device).horizontalAdvance(u'B');
        if (natural > 0)
            font.setStretch(std::clamp(wanted.width * 100 / natural, 1, 4000));
    }
    return font;
}

} // namespace

struct TPrinter::Document {
    QPrinter printer{QPrinter::HighResolution};
    PrinterFont font{QStringLiteral("Courier"), 12, 0};
    std::vector<PlacedText> placed;
    int pages = 0;
    bool valid = false;
};

TPrinter::TPrinter(const QString& title) : doc_(std::make_shared<Document>())
{
    const std::optional<PrinterDevice> device = currentPrinter();
    doc_->valid = device.has_value();
    selectDevice(doc_->printer, device);
    doc_->printer.setDocName(title);
    doc_->valid = doc_->valid && doc_->printer.isValid();
}

TPrinter::~TPrinter() = default;

bool TPrinter::hasDevice() const { return doc_->valid; }

int TPrinter::nHorzRes() const { return doc_->printer.width(); }

int TPrinter::nLogPixelX() const { return doc_->printer.logicalDpiX(); }

void TPrinter::SetFont(const PrinterFont& font) { doc_->font = font; }

void TPrinter::CharSay(int row, int column, const QString& text)
{
    doc_->placed.push_back({std::max(doc_->pages, 1), doc_->font, row, column, text});
}

void TPrinter::PAGEBEGIN() { ++doc_->pages; }

void TPrinter::PAGEEND() {}

void TPrinter::PRINTEND()
{
    auto* preview = new QPrintPreviewDialog(&doc_->printer);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowModality(Qt::NonModal);
    preview->setObjectName(QStringLiteral("PRINTEND"));
    // A report run from a modal screen (a register's list, the movement
    // screen's report choice) leaves that screen open, and its modality would
    // block every other window: the preview is made the screen's transient
    // window, which it does not block. Not its child, the preview stays open
    // when the screen closes.
    if (QWidget* caller = QApplication::activeModalWidget(); caller && caller->windowHandle()) {
        preview->winId();
        preview->windowHandle()->setTransientParent(caller->windowHandle());
    }
    // The preview shares the document, so it outlives this object.
    QObject::connect(preview, &QPrintPreviewDialog::paintRequested, preview,
                     [doc = doc_](QPrinter* printer) { draw(*doc, *printer); });
    preview->showMaximized();
}

const std::vector<PlacedText>& TPrinter::placed() const { return doc_->placed; }

void TPrinter::render(QPrinter& printer) const { draw(*doc_, printer); }

void TPrinter::draw(const Document& doc, QPrinter& printer)
{
    QPainter painter(&printer);
    const int pages = std::max(doc.pages, 1);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            printer.newPage();
        for (const PlacedText& t : doc.placed) {
            if (t.page != page)
                continue;
            const QFont font = deviceFont(t.font, printer);
            const QFontMetrics metrics(font, &printer);
            const double cellHeight = t.font.points * printer.logicalDpiY() / 72.0;
            const int cellWidth = metrics.horizontalAdvance(u'B');
            const int x = (std::max(t.column, 1) - 1) * cellWidth;
            const double top = (std::max(t.row, 1) - 1) * cellHeight;
            painter.setFont(font);
            painter.drawText(QPointF(x, top + metrics.ascent()), t.text);
        }
    }
}

} // namespace vz::print
