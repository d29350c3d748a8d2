// FUNCIMP's print path from the printer chosen in Qt's own print dialog, on a
// print scheduler of the test's own: a raw queue and a text printer's 180-dpi
// driver take the text path and its preview; 300- and 600-dpi drivers and a
// PDF file take the object path and Qt's print preview, at their own
// resolution, and the preview prints on the printer chosen. The company list
// is the report.
#include "support/preview_library.h"
#include "platform/gui/boxscript.h"
#include "platform/print/queue_job.h"
#include "platform/table/engine.h"
#include "registers/list_reports.h"
#include "session/sessao.h"
#include "support/dialog_driver.h"
#include "support/print_preview_input.h"
#include "support/private_cups.h"
#include "support/shared_registers.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTest>

#include <filesystem>
#include <memory>

using namespace vz;
using vz::test::DialogDriver;
using vz::test::PrivateCups;

namespace {

// Picks `printer` in the print dialog (empty: the PDF file `pdf`) and presses Ok.
void choosePrinter(QWidget& dialog, const QString& printer, const QString& pdf)
{
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    if (!printers)
        qFatal("the print dialog has no printer list");
    for (int i = 0; i < printers->count(); ++i) {
        const QString item = printers->itemText(i);
        if (printer.isEmpty() ? item.contains(QStringLiteral("PDF")) : item == printer)
            printers->setCurrentIndex(i);
    }
    if (printer.isEmpty())
        dialog.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(pdf);
    static_cast<QPrintDialog&>(dialog).accept();
}

} // namespace

class TestPrintPath : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        cups_ = std::make_unique<PrivateCups>();
        if (!cups_->skipReason().isEmpty())
            QSKIP(qPrintable(QStringLiteral("cannot run a private print scheduler: ") + cups_->skipReason()));
    }

    void init()
    {
        registers_ = std::make_unique<registers::test::SharedRegisters>();
        session::Sessao::reset();
        registers::test::SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "01"}, {"RASOEMP", "PRIMEIRA"}});
        registers::test::SharedRegisters::openAll(); // as the register screen leaves them
        // The text preview's resource library in the working folder (the data folder).
        QVERIFY(vz::test::installPreviewLibrary(registers_->dataFolder()));
        boxes_ = std::make_unique<gui::BoxScript>();
    }

    void cleanup()
    {
        if (QPrintPreviewDialog* preview = vz::test::shownPrintPreview())
            preview->close();
        boxes_.reset();
        table::closeAll();
        registers_.reset();
    }

    void pathFollowsTheChosenQueuesResolution_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("ntam"); // the object path's, from the printer object's resolution
        const QString instance = QStringLiteral("/") + QString::fromLatin1(PrivateCups::kTwoCopies);
        QTest::newRow("raw queue") << QString::fromLatin1(PrivateCups::kRawQueue) << QStringLiteral("M") << 0;
        QTest::newRow("180-dpi driver") << QString::fromLatin1(PrivateCups::kQueue) << QStringLiteral("M") << 0;
        QTest::newRow("180-dpi instance") << QString::fromLatin1(PrivateCups::kQueue) + instance
                                          << QStringLiteral("M") << 0;
        QTest::newRow("300-dpi driver") << QString::fromLatin1(PrivateCups::kLaser300Queue) << QStringLiteral("J")
                                        << 18;
        QTest::newRow("600-dpi driver") << QString::fromLatin1(PrivateCups::kLaserQueue) << QStringLiteral("J") << 36;
        QTest::newRow("600-dpi instance") << QString::fromLatin1(PrivateCups::kLaserQueue) + instance
                                          << QStringLiteral("J") << 36;
        QTest::newRow("PDF file") << QString() << QStringLiteral("J") << 36;
    }

    void pathFollowsTheChosenQueuesResolution()
    {
        QFETCH(QString, printer);
        QFETCH(QString, path);
        QFETCH(int, ntam);
        const QString pdf = QString::fromStdString((registers_->root() / "empresas.pdf").string());
        bool textPreviewShown = false;
        DialogDriver driver;
        driver.when(QStringLiteral("GETPRINTDC"),
                    [&](QWidget& dialog) { choosePrinter(dialog, printer, pdf); });
        if (path == QLatin1String("M"))
            driver.when(QStringLiteral("OPREVIEW"), [&](QWidget& window) {
                textPreviewShown = true;
                window.close();
            });
        registers::CAIXAEMP1REL();
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(session::Sessao::TIPOREL.get(), path);
        QCOMPARE(textPreviewShown, path == QLatin1String("M"));
        QCOMPARE(vz::test::shownPrintPreview() != nullptr, path == QLatin1String("J"));
        if (ntam > 0)
            QCOMPARE(session::Sessao::NTAM.integer(), ntam);
        QVERIFY(boxes_->shown().empty());
    }

    // A PDF file chosen in the report's print dialog is where the preview's
    // Print (Ctrl+P) prints: its dialog opens on the file, and Enter writes it.
    void previewPrintsToThePdfFileChosenForTheReport()
    {
        const QString pdf = QString::fromStdString((registers_->root() / "empresas.pdf").string());
        DialogDriver driver;
        driver.when(QStringLiteral("GETPRINTDC"), [&](QWidget& dialog) { choosePrinter(dialog, {}, pdf); });
        registers::CAIXAEMP1REL();
        QPrintPreviewDialog* preview = openedPreview();
        QVERIFY(preview);
        QString offered;
        driver.when(QStringLiteral("GETPRINTDC"), [&](QWidget& dialog) {
            offered = dialog.findChild<QComboBox*>(QStringLiteral("printers"))->currentText();
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        QTest::keyClick(preview, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(driver.pending(), std::size_t(0));
        QVERIFY2(offered.contains(QStringLiteral("PDF")), qPrintable(offered));
        QVERIFY(QFileInfo(pdf).size() > 0);
        QVERIFY(!vz::test::shownPrintPreview()); // closed once printed
        QByteArray received;
        QVERIFY(cups_->waitForJobs(received));
        QVERIFY(received.isEmpty());
        QVERIFY(boxes_->shown().empty());
    }

    // A queue that refuses the preview's job: the operator is told in the
    // program's words and the preview stays open, to print elsewhere.
    void refusalOfThePreviewsJobIsToldAndThePreviewStays()
    {
        DialogDriver driver;
        driver.when(QStringLiteral("GETPRINTDC"), [&](QWidget& dialog) {
            choosePrinter(dialog, QString::fromLatin1(PrivateCups::kLaserQueue), {});
        });
        registers::CAIXAEMP1REL();
        QPrintPreviewDialog* preview = openedPreview();
        QVERIFY(preview);
        driver.when(QStringLiteral("GETPRINTDC"), [&](QWidget& dialog) {
            choosePrinter(dialog, QString::fromLatin1(PrivateCups::kRefusing), {});
        });
        QTest::keyClick(preview, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(driver.pending(), std::size_t(0));
        const std::vector<gui::ShownBox> expected{
            {gui::BoxKind::Stop, print::kPrintRefused, print::kPrintErrorTitle}};
        QCOMPARE(boxes_->shown(), expected);
        QCOMPARE(vz::test::shownPrintPreview(), preview);
        QByteArray received;
        QVERIFY(cups_->waitForJobs(received));
        QVERIFY(received.isEmpty());
    }

private:
    // The preview the report left open, shown and active.
    static QPrintPreviewDialog* openedPreview()
    {
        QPrintPreviewDialog* preview = vz::test::shownPrintPreview();
        if (preview) {
            preview->activateWindow();
            if (!QTest::qWaitForWindowActive(preview))
                return nullptr;
        }
        return preview;
    }

    std::unique_ptr<PrivateCups> cups_;
    std::unique_ptr<registers::test::SharedRegisters> registers_;
    std::unique_ptr<gui::BoxScript> boxes_;
};

QTEST_MAIN(TestPrintPath)
#include "tst_print_path.moc"
