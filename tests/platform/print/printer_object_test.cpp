#include "platform/print/printer_object.h"

#include "platform/print/print_script.h"
#include "support/temp_folder.h"

#include <QApplication>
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
