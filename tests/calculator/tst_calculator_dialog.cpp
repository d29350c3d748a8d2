// The calculator dialog driven by keys and clicks: keypad operators as button
// presses, the focus coming back to the entry, "Colar" pasting the result
// into the calling field, and leaving without a paste.
#include "platform/gui/dialog.h"
#include "platform/gui/get.h"
#include "platform/os/sound.h"
#include "calculator/calculator_dialog.h"
#include "support/dialog_controls.h"
#include "support/dialog_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace vz;

namespace {

void click(QWidget& dlg, const char* caption)
{
    QTest::mouseClick(&test::child<QPushButton>(dlg, QString::fromLatin1(caption)), Qt::LeftButton);
}

void keypad(QWidget* entry, Qt::Key key) { QTest::keyClick(entry, key, Qt::KeypadModifier); }

// What the test saw inside the dialog, checked once it has closed.
struct Seen {
    bool started = false;
    bool returned = false;
    QString tape;
    QString entry;
    bool entryFocused = false;
};

QString tapeOf(QWidget& dlg) { return dlg.findChild<QPlainTextEdit*>("tape")->toPlainText(); }
gui::TGet* entryOf(QWidget& dlg) { return dlg.findChild<gui::TGet*>("entry"); }

bool entryFocusedSoon(QWidget& dlg)
{
    QWidget* entry = entryOf(dlg);
    return QTest::qWaitFor([entry] { return QApplication::focusWidget() == entry; }, 2000);
}

using Steps = std::function<void(QWidget& dlg, gui::TGet* entry, Seen& seen)>;

// Runs the calculator over `field`; once its entry has the focus, the steps
// work the dialog, which they leave closed. Without that focus the dialog is
// closed at once and nothing is seen.
Seen runCalculator(gui::TGet* field, const Steps& steps)
{
    Seen seen;
    test::DialogDriver driver;
    driver.when("Calculadora", [&](QWidget& dlg) {
        if (!entryFocusedSoon(dlg)) {
            static_cast<QDialog&>(dlg).reject();
            return;
        }
        seen.started = true;
        steps(dlg, entryOf(dlg), seen);
    });
    seen.returned = calculator::MSGCALC(field);
    return seen;
}

} // namespace

class TestCalculadora : public QObject {
    Q_OBJECT

    text::Decimal amount_;
    std::unique_ptr<gui::TDialog> host_;
    gui::TGet* field_ = nullptr;
    os::sound::Recorder tones_; // no sound while the tests run

private slots:
    void init()
    {
        amount_ = text::Decimal::fromCents(150);
        host_ = std::make_unique<gui::TDialog>("Host", 300, 100);
        field_ = new gui::TGet(host_.get(), "OVALOR", gui::bindGet(amount_), "@E 999,999.99");
        host_->show();
        QVERIFY(QTest::qWaitForWindowActive(host_.get()));
        field_->setFocus();
    }

    void cleanup() { host_.reset(); }

    void keyedSumPastedIntoTheCallingField()
    {
        const Seen seen = runCalculator(field_, [](QWidget& dlg, gui::TGet* entry, Seen& seen) {
            QTest::keyClicks(entry, "2");
            keypad(entry, Qt::Key_Plus);
            seen.entryFocused = entryFocusedSoon(dlg);
            QTest::keyClicks(entry, "3");
            keypad(entry, Qt::Key_Asterisk);
            QTest::keyClicks(entry, "4");
            click(dlg, "    =    ");
            seen.tape = tapeOf(dlg);
            click(dlg, "Colar");
        });
        QVERIFY(seen.started && seen.returned);
        QVERIFY(seen.entryFocused);
        QCOMPARE(seen.tape, QStringLiteral("              2.00+\n              3.00*\n              4.00*\n"
                                           "------------------------------\n             20.00=\n"
                                           "==============="));
        QCOMPARE(amount_, text::Decimal(20));
        QCOMPARE(field_->text(), QStringLiteral("     20,00"));
    }

    // Buttons alone; every keypad operator; a division pasted rounded to the field.
    void buttonsAndKeypadOperators()
    {
        const Seen seen = runCalculator(field_, [](QWidget& dlg, gui::TGet* entry, Seen& seen) {
            for (const char* b : {"1", "  0  ", "  0  ", " + ", "5", " % "})
                click(dlg, b);
            seen.tape = tapeOf(dlg);
            click(dlg, "    =    ");
            seen.entryFocused = entryFocusedSoon(dlg);
            QTest::keyClicks(entry, "4");
            keypad(entry, Qt::Key_Minus);
            QTest::keyClicks(entry, "3");
            keypad(entry, Qt::Key_Slash);
            QTest::keyClicks(entry, "3");
            click(dlg, "    =    ");
            click(dlg, "Colar");
        });
        QVERIFY(seen.started && seen.returned);
        QVERIFY(seen.entryFocused);
        QCOMPARE(seen.tape, QStringLiteral("            100.00+\n              5.00%\n"
                                           "------------------------------\n              5.00=\n"
                                           "==============="));
        // After "=" the 4 goes on the tape alone; then 5 - 3 = 2, 2 / 3.
        QCOMPARE(amount_, text::Decimal::fromCents(67));
    }

    // A product beyond what the calculator holds shows asterisks and is not
    // pasted as another number: the field keeps its value.
    void overflowIsNotPasted()
    {
        const Seen seen = runCalculator(field_, [](QWidget& dlg, gui::TGet* entry, Seen& seen) {
            QTest::keyClicks(entry, "999999999999");
            keypad(entry, Qt::Key_Asterisk);
            QTest::keyClicks(entry, "999999999999");
            click(dlg, "    =    ");
            seen.tape = tapeOf(dlg);
            click(dlg, "Colar");
        });
        QVERIFY(seen.started && seen.returned);
        QCOMPARE(seen.tape, QStringLiteral("999,999,999,999.00*\n999,999,999,999.00*\n"
                                           "------------------------------\n******************=\n"
                                           "==============="));
        QCOMPARE(amount_, text::Decimal::fromCents(150));
        QCOMPARE(field_->text(), QStringLiteral("      1,50"));
    }

    // Enter in the entry presses the default button "    =    "; Tab walks the
    // keypad row by row after the entry.
    void enterTotalsAndTabWalksTheKeypad()
    {
        QStringList walked;
        const Seen seen = runCalculator(field_, [&walked](QWidget& dlg, gui::TGet* entry, Seen& seen) {
            QTest::keyClicks(entry, "2");
            QTest::keyClick(entry, Qt::Key_Return);
            seen.entryFocused = entryFocusedSoon(dlg);
            QTest::keyClicks(entry, "3");
            QTest::keyClick(entry, Qt::Key_Enter, Qt::KeypadModifier);
            seen.tape = tapeOf(dlg);
            seen.entryFocused = seen.entryFocused && entryFocusedSoon(dlg);
            for (int i = 0; i < 20; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                walked << QApplication::focusWidget()->objectName();
            }
            click(dlg, "Colar");
        });
        QVERIFY(seen.started && seen.returned);
        QVERIFY(seen.entryFocused);
        // 2 totalled, then 3 keyed after "=" goes on the tape alone and totals 2 again.
        QCOMPARE(seen.tape, QStringLiteral("              2.00+\n------------------------------\n              2.00=\n"
                                           "===============\n              3.00=\n"
                                           "------------------------------\n              2.00=\n"
                                           "==============="));
        QCOMPARE(walked, (QStringList{"1", "2", "3", " + ", " - ", "4", "5", "6", " * ", " / ", "7", "8", "9", " % ",
                                      "&C ", "  0  ", ".", "    =    ", "Colar", "Saida"}));
        QCOMPARE(amount_, text::Decimal(2));
    }

    // The entry takes digits and the point only, typed or pasted; the point
    // button adds no second one.
    void entryRefusesOtherKeys()
    {
        const Seen seen = runCalculator(field_, [](QWidget& dlg, gui::TGet* entry, Seen& seen) {
            QTest::keyClicks(entry, "1a+,-b2");
            QApplication::clipboard()->setText(QStringLiteral("x3,y"));
            QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
            click(dlg, ".");
            click(dlg, "5");
            click(dlg, ".");
            seen.entry = entry->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QVERIFY(seen.started && seen.returned);
        QCOMPARE(seen.entry, QStringLiteral("123.5").leftJustified(100));
        QCOMPARE(amount_, text::Decimal::fromCents(150)); // Escape pastes nothing
    }

    // The tape passes the focus to the entry; "&C " starts over; "Saida" pastes nothing.
    void clearAndLeave()
    {
        const Seen seen = runCalculator(field_, [](QWidget& dlg, gui::TGet* entry, Seen& seen) {
            auto* tape = dlg.findChild<QPlainTextEdit*>("tape");
            for (const char* b : {"7", " * ", "6", "    =    "})
                click(dlg, b);
            tape->setFocus(Qt::MouseFocusReason);
            seen.entryFocused = entryFocusedSoon(dlg);
            QTest::keyClicks(entry, "9");
            test::pressByMnemonic(dlg, QStringLiteral("&C "), Qt::Key_C);
            seen.tape = tapeOf(dlg);
            seen.entry = entry->text();
            seen.entryFocused = seen.entryFocused && entryFocusedSoon(dlg);
            click(dlg, " + ");
            click(dlg, "Saida");
        });
        QVERIFY(seen.started && seen.returned);
        QVERIFY(seen.entryFocused);
        QCOMPARE(seen.tape, QString());
        QCOMPARE(seen.entry, QString(100, u' '));
        QCOMPARE(amount_, text::Decimal::fromCents(150));
    }
};

QTEST_MAIN(TestCalculadora)
#include "tst_calculator_dialog.moc"
