// Qt's print dialog on a machine without any printer queue: it still offers a
// PDF file, which then becomes the current printer at PDF resolution.
#include "platform/print/printer_selection.h"

#include "support/temp_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>

using namespace vz;

namespace {

QPrintDialog* openDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QPrintDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Runs `step` on the dialog once it is open.
void whenOpen(std::function<void(QPrintDialog&)> step)
{
    QTimer::singleShot(0, [step = std::move(step)] {
        QTRY_VERIFY(openDialog() != nullptr);
        step(*openDialog());
    });
}

} // namespace

class TestPrintDialog : public QObject {
    Q_OBJECT

private slots:
    void cancelledDialogChoosesNothing()
    {
        QVERIFY(!print::currentPrinter().has_value());
        whenOpen([](QPrintDialog& dialog) { dialog.reject(); });
        QVERIFY(!print::GETPRINTDC());
        QVERIFY(!print::currentPrinter().has_value());
    }

    void withoutQueuesThePdfFileIsOffered()
    {
        test::TempFolder folder;
        const QString pdf = QString::fromStdString(folder.file("livro.pdf").string());
        QString offered;
        whenOpen([&](QPrintDialog& dialog) {
            for (QComboBox* printers : dialog.findChildren<QComboBox*>())
                for (int i = 0; i < printers->count(); ++i)
                    if (printers->itemText(i).contains(QStringLiteral("PDF")))
                        offered = printers->itemText(i);
            if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
                file->setText(pdf);
            dialog.accept();
        });
        QVERIFY(print::GETPRINTDC());
        QVERIFY(!offered.isEmpty());
        const std::optional<print::PrinterDevice> chosen = print::currentPrinter();
        QVERIFY(chosen.has_value());
        QCOMPARE(chosen->name, QString());
        QCOMPARE(chosen->outputFile, pdf);
        QCOMPARE(print::PRNGETNAME(), QString());
        QVERIFY(print::horizontalResolution() >= 300); // a PDF takes the object path
    }
};

int main(int argc, char** argv)
{
    // No print server answers here, so the system has no queue at all.
    qputenv("CUPS_SERVER", "127.0.0.1:9");
    QApplication app(argc, argv);
    TestPrintDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_print_dialog.moc"
