#include "platform/print/printer_object.h"

#include "platform/print/printer_selection.h"
#include "platform/print/system_printers.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWindow>

#include <algorithm>
#include <cmath>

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

constexpr double kCentimetresPerInch = 2.54;

// A figure of the document's printer laid out on a device of other resolution.
void drawFigure(QPainter& painter, const DrawnFigure& figure, double scaleX, double scaleY)
{
    const QPointF from(figure.from.x() * scaleX, figure.from.y() * scaleY);
    const QPointF to(figure.to.x() * scaleX, figure.to.y() * scaleY);
    if (figure.kind == DrawnFigure::Kind::Bitmap) {
        const QImage picture(figure.file);
        if (!picture.isNull())
            painter.drawImage(QRectF(from, to), picture);
        return;
    }
    painter.setPen(QPen(figure.pen.color, figure.pen.width * scaleX));
    painter.setBrush(Qt::NoBrush);
    if (figure.kind == DrawnFigure::Kind::Box)
        painter.drawRect(QRectF(from, to));
    else
        painter.drawLine(from, to);
}

} // namespace

struct TPrinter::Document {
    QPrinter printer{QPrinter::HighResolution};
    PrinterFont font{QStringLiteral("Courier"), 12, 0};
    std::vector<PlacedText> placed;
    std::vector<DrawnFigure> drawn;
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

void TPrinter::CharSay(int row, int column, const QString& text) { CharSay(row, column, text, doc_->font); }

void TPrinter::CharSay(int row, int column, const QString& text, const PrinterFont& font)
{
    doc_->placed.push_back({std::max(doc_->pages, 1), font, row, column, text});
}

QPoint TPrinter::Cmtr2Pix(double row, double column) const
{
    return {static_cast<int>(std::lround(column * doc_->printer.logicalDpiX() / kCentimetresPerInch)),
            static_cast<int>(std::lround(row * doc_->printer.logicalDpiY() / kCentimetresPerInch))};
}

void TPrinter::Box(int top, int left, int bottom, int right, const PrinterPen& pen)
{
    doc_->drawn.push_back({std::max(doc_->pages, 1), DrawnFigure::Kind::Box, {left, top}, {right, bottom}, pen, {}});
}

void TPrinter::Line(int top, int left, int bottom, int right, const PrinterPen& pen)
{
    doc_->drawn.push_back({std::max(doc_->pages, 1), DrawnFigure::Kind::Line, {left, top}, {right, bottom}, pen, {}});
}

void TPrinter::SayBitmap(int top, int left, const QString& file, int width, int height)
{
    doc_->drawn.push_back(
        {std::max(doc_->pages, 1), DrawnFigure::Kind::Bitmap, {left, top}, {left + width, top + height}, {}, file});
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

const std::vector<DrawnFigure>& TPrinter::drawn() const { return doc_->drawn; }

void TPrinter::render(QPrinter& printer) const { draw(*doc_, printer); }

void TPrinter::draw(const Document& doc, QPrinter& printer)
{
    QPainter painter(&printer);
    const double scaleX = double(printer.logicalDpiX()) / std::max(doc.printer.logicalDpiX(), 1);
    const double scaleY = double(printer.logicalDpiY()) / std::max(doc.printer.logicalDpiY(), 1);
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
        for (const DrawnFigure& figure : doc.drawn)
            if (figure.page == page)
                drawFigure(painter, figure, scaleX, scaleY);
    }
}

} // namespace vz::print
