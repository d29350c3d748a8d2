// The print dialog "Impressão" driven with keys on the offscreen platform.
#include "platform/os/sound.h"
#include "platform/print/print_script.h"
#include "preview/preview_print.h"
#include "support/dialog_controls.h"
#include "support/dialog_driver.h"
#include "support/fake_print_source.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace vz;

namespace {

const QString kDialog = QStringLiteral("Print");

test::FakePrintSource fivePages()
{
    test::FakePrintSource source;
    source.pages = {"1\x0c", "2\x0c", "3\x0c", "4\x0c", "5\x0c"};
    source.shown = 3;
    source.lSpool = false; // no port: the pages read go nowhere
    return source;
}

// Runs the dialog on `source` with `step`; the dialog closes after the step
// whatever it did, so a failed check cannot leave it open.
void runDialog(test::FakePrintSource& source, std::function<void(QWidget&)> step)
{
    test::DialogDriver driver;
    driver.when(kDialog, [step](QWidget& dialog) {
        step(dialog);
        if (dialog.isVisible())
            qobject_cast<QDialog*>(&dialog)->reject();
    });
    preview::Print(source);
    QCOMPARE(driver.pending(), 0u);
}

void choose(QWidget& dialog, const QString& item) { test::child<QAbstractButton>(dialog, item).click(); }

} // namespace

class TestPreviewPrintDialog : public QObject {
    Q_OBJECT

private slots:
    void init() { printers_ = std::make_unique<print::PrintScript>(print::PrinterDevice{
                      QStringLiteral("texto"), QStringLiteral("Impressora Texto"), QStringLiteral("usb://Teste/Texto"),
                      {}, 180}); }
    void cleanup() { printers_.reset(); }

    void showsThePrinterAndStartsWithFieldsOff()
    {
        test::FakePrintSource source = fivePages();
        runDialog(source, [](QWidget& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Impressão"));
            QCOMPARE(test::child<QLabel>(dialog, QStringLiteral("cNome")).text(), QStringLiteral("texto"));
            QCOMPARE(test::child<QLabel>(dialog, QStringLiteral("cTipo")).text(), QStringLiteral("Impressora Texto"));
            QCOMPARE(test::child<QLabel>(dialog, QStringLiteral("cLocal")).text(), QStringLiteral("usb://Teste/Texto"));
            QVERIFY(test::child(dialog, QStringLiteral("nOpcao")).isEnabled());
            QVERIFY(!test::child(dialog, QStringLiteral("nPagIni")).isEnabled());
            QVERIFY(!test::child(dialog, QStringLiteral("nPagFim")).isEnabled());
            QVERIFY(!test::child(dialog, QStringLiteral("cPaginas")).isEnabled());
            QCOMPARE(test::child<QLineEdit>(dialog, QStringLiteral("nPagFim")).text().trimmed(), QStringLiteral("5"));
            choose(dialog, QStringLiteral("&Da página"));
            QVERIFY(test::child(dialog, QStringLiteral("nPagIni")).isEnabled());
            QVERIFY(test::child(dialog, QStringLiteral("nPagFim")).isEnabled());
            QVERIFY(!test::child(dialog, QStringLiteral("cPaginas")).isEnabled());
            choose(dialog, QStringLiteral("Pág&inas"));
            QVERIFY(!test::child(dialog, QStringLiteral("nPagIni")).isEnabled());
            QVERIFY(test::child(dialog, QStringLiteral("cPaginas")).isEnabled());
            test::press(dialog, QStringLiteral("&Cancelar"));
        });
        QVERIFY(source.read.empty());
    }

    void onePageOffersOnlyAll()
    {
        test::FakePrintSource source = fivePages();
        source.pages.resize(1);
        runDialog(source, [](QWidget& dialog) {
            QVERIFY(!test::child(dialog, QStringLiteral("nOpcao")).isEnabled());
            test::press(dialog, QStringLiteral("&Ok"));
        });
        QCOMPARE(source.read, std::vector<int>{1});
    }

    void refusedValuesKeepTheFocus_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("beeps");
        QTest::newRow("first 0") << QStringLiteral("nPagIni") << QStringLiteral("0") << true << 1;
        QTest::newRow("first past the last") << QStringLiteral("nPagIni") << QStringLiteral("6") << true << 1;
        QTest::newRow("first 2") << QStringLiteral("nPagIni") << QStringLiteral("2") << false << 0;
        QTest::newRow("last past the pages") << QStringLiteral("nPagFim") << QStringLiteral("6") << true << 1;
        QTest::newRow("last below the first") << QStringLiteral("nPagFim") << QStringLiteral("0") << true << 1;
        QTest::newRow("last 4") << QStringLiteral("nPagFim") << QStringLiteral("4") << false << 0;
        QTest::newRow("copies 0") << QStringLiteral("nCopias") << QStringLiteral("0") << true << 0;
        QTest::newRow("copies 999") << QStringLiteral("nCopias") << QStringLiteral("999") << false << 0;
    }

    void refusedValuesKeepTheFocus()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(int, beeps);
        test::FakePrintSource source = fivePages();
        os::sound::Recorder sounds;
        runDialog(source, [&](QWidget& dialog) {
            choose(dialog, QStringLiteral("&Da página"));
            auto& edit = test::child<QLineEdit>(dialog, field);
            edit.setFocus();
            QTest::keyClicks(&edit, typed);
            QTest::keyClick(&edit, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget() == &edit, refused);
            QCOMPARE(sounds.beeps(), beeps);
            if (refused) {
                // Ok runs the field's check first: still refused, nothing printed.
                test::press(dialog, QStringLiteral("&Ok"));
                QVERIFY(dialog.isVisible());
                QCOMPARE(QApplication::focusWidget(), &edit);
            }
            test::press(dialog, QStringLiteral("&Cancelar"));
        });
        QVERIFY(source.read.empty());
    }

    void rangeIsPrinted()
    {
        test::FakePrintSource source = fivePages();
        runDialog(source, [](QWidget& dialog) {
            choose(dialog, QStringLiteral("&Da página"));
            test::typeAndLeave(dialog, QStringLiteral("nPagIni"), QStringLiteral("2"), Qt::Key_Tab);
            test::typeAndLeave(dialog, QStringLiteral("nPagFim"), QStringLiteral("4"), Qt::Key_Tab);
            test::press(dialog, QStringLiteral("&Ok"));
        });
        QCOMPARE(source.read, (std::vector<int>{2, 3, 4}));
        QCOMPARE(source.returnedToShown, 1);
    }

    void aChoiceByItsKeyTakesWhatIsTypedNext_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::vector<int>>("read");
        QTest::newRow("Alt+I, the list") << int(Qt::Key_I) << QStringLiteral("cPaginas") << QStringLiteral("2,4")
                                         << std::vector<int>{2, 4};
        QTest::newRow("Alt+D, the first page") << int(Qt::Key_D) << QStringLiteral("nPagIni") << QStringLiteral("4")
                                               << std::vector<int>{4, 5};
    }

    void aChoiceByItsKeyTakesWhatIsTypedNext()
    {
        QFETCH(int, key);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(std::vector<int>, read);
        test::FakePrintSource source = fivePages();
        runDialog(source, [&](QWidget& dialog) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
            QTRY_VERIFY(QApplication::focusWidget());
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), field);
            QTest::keyClicks(QApplication::focusWidget(), typed);
            test::press(dialog, QStringLiteral("&Ok"));
        });
        QCOMPARE(source.read, read);
    }

    void listOfPagesInCapitals()
    {
        test::FakePrintSource source = fivePages();
        runDialog(source, [](QWidget& dialog) {
            choose(dialog, QStringLiteral("Pág&inas"));
            test::typeAndLeave(dialog, QStringLiteral("cPaginas"), QStringLiteral("1,3,5-7,x"), Qt::Key_Tab);
            QVERIFY(test::child<QLineEdit>(dialog, QStringLiteral("cPaginas")).text().startsWith(QStringLiteral("1,3,5-7,X")));
            test::press(dialog, QStringLiteral("&Ok"));
        });
        QCOMPARE(source.read, (std::vector<int>{1, 3, 5, 0}));
    }

    void copiesOfTheShownPageAndTheSpinnerLimits()
    {
        test::FakePrintSource source = fivePages();
        runDialog(source, [](QWidget& dialog) {
            choose(dialog, QStringLiteral("&Página atual"));
            auto& copies = test::child<QLineEdit>(dialog, QStringLiteral("nCopias"));
            auto& up = test::child<QAbstractButton>(dialog, QStringLiteral("nCopiasMais"));
            auto& down = test::child<QAbstractButton>(dialog, QStringLiteral("nCopiasMenos"));
            down.click();
            QCOMPARE(copies.text().trimmed(), QStringLiteral("1"));
            test::typeAndLeave(dialog, QStringLiteral("nCopias"), QStringLiteral("999"), Qt::Key_Tab);
            up.click();
            QCOMPARE(copies.text().trimmed(), QStringLiteral("999"));
            test::typeAndLeave(dialog, QStringLiteral("nCopias"), QStringLiteral("2"), Qt::Key_Tab);
            test::press(dialog, QStringLiteral("&Ok"));
        });
        QCOMPARE(source.read, (std::vector<int>{3, 3}));
    }

private:
    std::unique_ptr<print::PrintScript> printers_;
};

QTEST_MAIN(TestPreviewPrintDialog)
#include "tst_print_dialog.moc"
