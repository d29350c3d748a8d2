#include "platform/print/printer_object.h"

#include "platform/print/printer_document.h"

#include "platform/print/cups_queue.h"
#include "platform/print/printer_selection.h"
#include "platform/print/queue_job.h"
#include "platform/print/system_printers.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPageRanges>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace vz::print {
namespace {

// Pages laid out between two calls of the progress.
constexpr int kProgressPages = 16;

// A font of the document on one device: the font, its cell, its letters'
// advance and ascent in device pixels, and whether all its letters advance alike.
struct DeviceFont {
    PrinterFont wanted;
    QFont font;
    double cellWidth = 0;
    double advance = 0;
    double ascent = 0;
    QFontMetricsF metrics;
    bool fixedPitch = false;
};


// The document's fonts on one device, each built once: a page holds a
// handful of fonts and thousands of texts.
class DeviceFonts {
public:
    DeviceFonts(QPaintDevice& device, double scaleX) : device_(device), scaleX_(scaleX) {}

    const DeviceFont& operator()(const PrinterFont& wanted)
    {
        if (last_ && last_->wanted == wanted)
            return *last_;
        auto found = std::find_if(fonts_.begin(), fonts_.end(), [&](const auto& f) { return f->wanted == wanted; });
        if (found == fonts_.end())
            found = fonts_.insert(fonts_.end(), make(wanted));
        last_ = found->get();
        return *last_;
    }

private:
    // Its height in points and, when given, its character width in printer
    // pixels, stretched to that width on the device.
    std::unique_ptr<DeviceFont> make(const PrinterFont& wanted) const
    {
        QFont font(wanted.name);
        font.setPointSizeF(wanted.points);
        font = QFont(font, &device_);
        const QFontMetricsF natural(font, &device_);
        double cellWidth = natural.horizontalAdvance(u'B');
        const bool fixedPitch = natural.horizontalAdvance(u'i') == natural.horizontalAdvance(u'W');
        if (wanted.width > 0 && cellWidth > 0) {
            const double width = wanted.width * scaleX_;
            font.setStretch(std::clamp(static_cast<int>(std::lround(width * 100 / cellWidth)), 1, 4000));
            cellWidth = width;
        }
        QFontMetricsF metrics(font, &device_);
        return std::make_unique<DeviceFont>(DeviceFont{wanted, font, cellWidth, metrics.horizontalAdvance(u'B'),
                                                       metrics.ascent(), metrics, fixedPitch && cellWidth > 0});
    }

    QPaintDevice& device_;
    double scaleX_;
    std::vector<std::unique_ptr<DeviceFont>> fonts_;
    const DeviceFont* last_ = nullptr;
};

// The part of `text` that starts `room` device pixels left of the printable
// area's right edge and reaches that edge: the rest would not be on the paper.
QString onPaper(const QString& text, const DeviceFont& font, double room)
{
    const double advance = font.fixedPitch ? font.advance : font.cellWidth;
    if (advance <= 0 || text.size() * advance <= room + advance)
        return text;
    qsizetype count = static_cast<qsizetype>(std::ceil(room / advance));
    // A proportional font's letters may be narrower than its "B".
    while (!font.fixedPitch && count < text.size() && font.metrics.horizontalAdvance(text.left(count)) < room)
        ++count;
    return text.left(count);
}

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

// The IPP "sides" of the printer's duplex choice; empty leaves the queue's own.
QString sidesOf(const QPrinter& printer)
{
    switch (printer.duplex()) {
    case QPrinter::DuplexLongSide:
        return QStringLiteral("two-sided-long-edge");
    case QPrinter::DuplexShortSide:
        return QStringLiteral("two-sided-short-edge");
    case QPrinter::DuplexAuto:
        return printer.pageLayout().orientation() == QPageLayout::Portrait ? QStringLiteral("two-sided-long-edge")
                                                                           : QStringLiteral("two-sided-short-edge");
    default:
        return {};
    }
}

} // namespace

TPrinter::TPrinter(const QString& title) : doc_(std::make_shared<Document>())
{
    const std::optional<PrinterDevice> device = currentPrinter();
    doc_->valid = device.has_value();
    selectDevice(doc_->printer, device);
    if (device && device->resolution > 0)
        doc_->printer.setResolution(device->resolution);
    doc_->printer.setDocName(title);
    doc_->dpiX = doc_->printer.logicalDpiX();
    doc_->dpiY = doc_->printer.logicalDpiY();
    doc_->horzRes = doc_->printer.pageLayout().paintRectPixels(doc_->dpiX).width();
    doc_->valid = doc_->valid && doc_->printer.isValid();
}

TPrinter::~TPrinter() = default;


// Its default pen constructs a colour, which the placing calls leave to this file.
void TPrinter::SayBitmap(int top, int left, const QString& file, int width, int height)
{
    doc_->drawn.push_back(
        {std::max(doc_->pages, 1), DrawnFigure::Kind::Bitmap, {left, top}, {left + width, top + height}, {}, file});
}

void TPrinter::PRINTEND(const PageProgress& progress)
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
    // The preview's Print goes through the current printer and tells a
    // refusal (Qt's own opens on the default queue and drops the server's
    // answer); a key prints as well as the button.
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : preview->findChildren<QAction*>()) {
        if (action->text() != printText)
            continue;
        QObject::disconnect(action, nullptr, preview, nullptr);
        QObject::connect(action, &QAction::triggered, preview,
                         [preview, doc = doc_] { printFromPreview(*preview, *doc); });
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    }
    // The preview shares the document, so it outlives this object. Only its
    // first layout reports progress: the one the report's box waits for.
    QObject::connect(preview, &QPrintPreviewDialog::paintRequested, preview,
                     [doc = doc_, progress, first = true](QPrinter* printer) mutable {
                         draw(*doc, *printer, {}, first ? progress : PageProgress());
                         first = false;
                     });
    preview->showMaximized();
}

std::vector<PlacedText> TPrinter::placed() const { return {doc_->placed.begin(), doc_->placed.end()}; }

const std::vector<DrawnFigure>& TPrinter::drawn() const { return doc_->drawn; }

void TPrinter::render(QPrinter& printer) const { draw(*doc_, printer, {}); }

QString TPrinter::print() const { return print(*doc_, doc_->printer); }

void TPrinter::printFromPreview(QPrintPreviewDialog& preview, Document& doc)
{
    if (!choosePreviewPrinter(doc.printer, &preview))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString refusal = print(doc, doc.printer);
    QApplication::restoreOverrideCursor();
    if (!refusal.isEmpty()) {
        tellRefusal(refusal); // the preview stays, to print again
        return;
    }
    preview.accept();
}

QString TPrinter::print(const Document& doc, QPrinter& printer)
{
    const QString notWritten = QStringLiteral("O arquivo %1 não pode ser gravado.");
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return draw(doc, printer, printer.pageRanges()) ? QString() : notWritten.arg(printer.outputFileName());
    // A queue takes the pages as one PDF job sent here, so that the server's
    // answer is heard and an instance's options go with the job.
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("paginas.pdf"));
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(file);
    pdf.setPageLayout(printer.pageLayout());
    pdf.setResolution(printer.resolution());
    if (!folder.isValid() || !draw(doc, pdf, printer.pageRanges()))
        return notWritten.arg(file);
    const QString queue = printer.printerName();
    const QString title = printer.docName();
    const int copies = printer.copyCount();
    const QString sides = sidesOf(printer);
    return sendWhileEventsRun([&] { return sendPdfFile(queue, file, title, copies, sides); });
}

bool TPrinter::draw(const Document& doc, QPrinter& printer, const QPageRanges& pages, const PageProgress& progress)
{
    QPainter painter(&printer);
    if (!painter.isActive())
        return false;
    const double scaleX = double(printer.logicalDpiX()) / std::max(doc.dpiX, 1);
    const double scaleY = double(printer.logicalDpiY()) / std::max(doc.dpiY, 1);
    const double paperWidth = printer.width();
    const QRectF paper(0, 0, paperWidth, printer.height());
    painter.setClipRect(paper);
    DeviceFonts fonts(printer, scaleX);
    auto text = doc.placed.begin();
    auto figure = doc.drawn.begin();
    const int count = std::max(doc.pages, 1);
    const DeviceFont* painterFont = nullptr;
    bool first = true;
    for (int page = 1; page <= count; ++page) {
        const auto textEnd = std::find_if(text, doc.placed.end(), [&](const PlacedText& t) { return t.page > page; });
        const auto figureEnd =
            std::find_if(figure, doc.drawn.end(), [&](const DrawnFigure& f) { return f.page > page; });
        if (pages.isEmpty() || pages.contains(page)) {
            if (!first) {
                printer.newPage();
                painter.setClipRect(paper);
                painterFont = nullptr;
            }
            first = false;
            // Each text at its own cell: a stretch is a whole percentage, so
            // letters advance near their cells, not always on them.
            for (; text != textEnd; ++text) {
                const DeviceFont& font = fonts(text->font);
                const double x = (std::max(text->column, 1) - 1) * font.cellWidth;
                const double top = (std::max(text->row, 1) - 1) * text->font.points * printer.logicalDpiY() / 72.0;
                if (x >= paperWidth)
                    continue;
                if (painterFont != &font)
                    painter.setFont(font.font);
                painterFont = &font;
                painter.drawText(QPointF(x, top + font.ascent), onPaper(text->text, font, paperWidth - x));
            }
            for (; figure != figureEnd; ++figure)
                drawFigure(painter, *figure, scaleX, scaleY);
        }
        text = textEnd;
        figure = figureEnd;
        if (progress && (page % kProgressPages == 0 || page == count))
            progress(page, count);
    }
    return true;
}

} // namespace vz::print
