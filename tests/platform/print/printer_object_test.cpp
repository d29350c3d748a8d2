#include "platform/print/printer_object.h"

#include "platform/print/print_script.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QImage>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace vz::print {
namespace {

const PrinterFont kBody{QStringLiteral("Courier New"), 12, 0};

class PrinterObjectTest : public ::testing::Test {
protected:
    QString pdf() const { return QString::fromStdString(folder_.file("pages.pdf").string()); }
    PrinterDevice pdfPrinter() const { return {{}, {}, pdf(), pdf(), 1200}; }

    // The text of the PDF laid out as on the page, pages split by form feeds.
    QString pdfText() const
    {
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf(), QStringLiteral("-")});
        EXPECT_TRUE(tool.waitForFinished(30000));
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    test::TempFolder folder_;
};

TEST_F(PrinterObjectTest, WithoutAPrinterThereIsNoDevice)
{
    PrintScript printers(std::nullopt);
    TPrinter prn(QStringLiteral("Livro"));
    EXPECT_FALSE(prn.hasDevice());
}

TEST_F(PrinterObjectTest, TextsSitOnTheGridOfTheirPages)
{
    PrintScript printers(pdfPrinter());
    TPrinter prn(QStringLiteral("Livro"));
    ASSERT_TRUE(prn.hasDevice());
    EXPECT_EQ(prn.nLogPixelX(), 1200);
    EXPECT_GT(prn.nHorzRes(), 7 * 1200); // the printable width of a page, over 7 inches
    prn.SetFont(kBody);
    prn.PAGEBEGIN();
    prn.CharSay(1, 2, QStringLiteral("EMPRESA"));
    prn.CharSay(5, 1, QStringLiteral("0123456789"));
    prn.CharSay(5, 11, QStringLiteral("X"));  // right after the tenth cell
    prn.CharSay(0, 0, QStringLiteral("topo")); // counts as row 1, column 1
    prn.PAGEEND();
    prn.PAGEBEGIN();
    prn.CharSay(3, 4, QStringLiteral("segunda"));
    prn.PAGEEND();
    ASSERT_EQ(prn.placed().size(), 5u);
    EXPECT_EQ(prn.placed()[4], (PlacedText{2, kBody, 3, 4, QStringLiteral("segunda")}));

    QPrinter out(QPrinter::HighResolution);
    out.setOutputFormat(QPrinter::PdfFormat);
    out.setOutputFileName(pdf());
    prn.render(out);
    const QStringList pages = pdfText().split(u'\f');
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("0123456789X")));
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("topo\\s+EMPRESA")))) << pages[0].toStdString();
    EXPECT_LT(pages[0].indexOf(QStringLiteral("EMPRESA")), pages[0].indexOf(QStringLiteral("0123456789X")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("segunda")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("segunda")));
}

TEST_F(PrinterObjectTest, FiguresAreDrawnWhereTheyWereRecorded)
{
    PrintScript printers(pdfPrinter());
    TPrinter prn(QStringLiteral("Livro"));
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString bitmap = QString::fromStdString(folder_.file("logo.bmp").string());
    ASSERT_TRUE(red.save(bitmap, "BMP"));
    const PrinterPen pen{24, Qt::blue}; // half a millimetre at 1200 dots per inch
    prn.PAGEBEGIN();
    const QPoint boxFrom = prn.Cmtr2Pix(1, 1);
    const QPoint boxTo = prn.Cmtr2Pix(3, 3);
    EXPECT_EQ(boxFrom, QPoint(472, 472));
    prn.Box(boxFrom.y(), boxFrom.x(), boxTo.y(), boxTo.x(), pen);
    const QPoint picture = prn.Cmtr2Pix(5, 1);
    const QPoint pictureSize = prn.Cmtr2Pix(2, 2);
    prn.SayBitmap(picture.y(), picture.x(), bitmap, pictureSize.x(), pictureSize.y());
    const QPoint lineFrom = prn.Cmtr2Pix(9, 1);
    const QPoint lineTo = prn.Cmtr2Pix(9, 5);
    prn.Line(lineFrom.y(), lineFrom.x(), lineTo.y(), lineTo.x(), pen);
    prn.PAGEEND();
    ASSERT_EQ(prn.drawn().size(), 3u);
    EXPECT_EQ(prn.drawn()[2], (DrawnFigure{1, DrawnFigure::Kind::Line, lineFrom, lineTo, pen, {}}));

    QPrinter out(QPrinter::HighResolution);
    out.setOutputFormat(QPrinter::PdfFormat);
    out.setOutputFileName(pdf());
    prn.render(out);
    // The page as pixels of a tenth of a millimetre.
    const QString png = QString::fromStdString(folder_.file("page").string());
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                                 QStringLiteral("-singlefile"), pdf(), png}),
              0);
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    const QPointF origin = out.pageLayout().paintRect(QPageLayout::Millimeter).topLeft() * 10;
    // The colour at a point given in centimetres from the printable area's origin.
    const auto at = [&](double down, double right) {
        return page.pixelColor(qRound(origin.x() + right * 100), qRound(origin.y() + down * 100));
    };
    const auto isBlue = [](const QColor& c) { return c.blue() > 200 && c.red() < 80 && c.green() < 80; };
    const auto isRed = [](const QColor& c) { return c.red() > 200 && c.blue() < 80 && c.green() < 80; };
    const auto isWhite = [](const QColor& c) { return c.red() > 240 && c.green() > 240 && c.blue() > 240; };
    EXPECT_TRUE(isBlue(at(2, 1)));  // the box's left side
    EXPECT_TRUE(isBlue(at(3, 2)));  // its bottom
    EXPECT_TRUE(isWhite(at(2, 2))); // not filled
    EXPECT_TRUE(isRed(at(6, 2)));   // the picture's middle
    EXPECT_TRUE(isWhite(at(6, 3.5)));
    EXPECT_TRUE(isBlue(at(9, 3)));  // the line
    EXPECT_TRUE(isWhite(at(9.5, 3)));
}

TEST_F(PrinterObjectTest, PrintendOpensThePreviewWithoutWaiting)
{
    PrintScript printers(pdfPrinter());
    {
        TPrinter prn(QStringLiteral("Livro"));
        prn.PAGEBEGIN();
        prn.CharSay(1, 1, QStringLiteral("linha"));
        prn.PAGEEND();
        prn.PRINTEND();
    } // the preview keeps the pages
    QPrintPreviewDialog* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QPrintPreviewDialog*>(w))
            preview = p;
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(preview->isModal());
    QApplication::processEvents();
    preview->close();
}

} // namespace
} // namespace vz::print
