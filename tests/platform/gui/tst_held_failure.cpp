// A failure thrown by an event's work inside a running dialog ends that dialog
// and reaches the code that opened it, with the dialog machinery left whole.
#include "platform/gui/button.h"
#include "platform/gui/dialog.h"
#include "platform/gui/held_failure.h"
#include "platform/gui/timer.h"
#include "support/dialog_driver.h"

#include <QPointer>
#include <QTest>

#include <stdexcept>

using namespace vz;

namespace {

struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A dialog with one button "&Ok" that runs `action` and then closes it with Ok.
bool runDialog(const QString& name, const std::function<void()>& action)
{
    gui::TDialog dialog(name, 200, 100, nullptr, name);
    new gui::TButton(&dialog, QStringLiteral("&Ok"), [&] {
        action();
        dialog.End(true);
    });
    return dialog.Activate();
}

void pressOk(QWidget& dialog) { dialog.findChild<QAbstractButton*>(QStringLiteral("&Ok"))->click(); }

} // namespace

class TestHeldFailure : public QObject {
    Q_OBJECT

private slots:
    void failureOfAButtonReachesTheCaller()
    {
        test::DialogDriver driver;
        driver.when("Falha", pressOk);
        QPointer<QWidget> shown;
        try {
            runDialog("Falha", [&] {
                shown = QApplication::activeModalWidget();
                throw Damaged("index damaged");
            });
            QFAIL("the failure did not reach the caller");
        } catch (const Damaged& e) {
            QCOMPARE(QString(e.what()), QStringLiteral("index damaged"));
        }
        QVERIFY(shown.isNull() || !shown->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);

        // The machinery still works: the next dialog runs and closes normally.
        driver.when("Depois", pressOk);
        bool pressed = false;
        QVERIFY(runDialog("Depois", [&] { pressed = true; }));
        QVERIFY(pressed);
        QCOMPARE(driver.pending(), std::size_t(0));
    }

    void nestedFailureEndsEveryDialogItCrosses()
    {
        test::DialogDriver driver;
        driver.when("Fora", pressOk).when("Dentro", pressOk);
        bool outerGoesOn = false;
        QVERIFY_THROWS_EXCEPTION(Damaged, runDialog("Fora", [&] {
                                     runDialog("Dentro", [] { throw Damaged("inner"); });
                                     outerGoesOn = true; // never: the inner dialog threw again
                                 }));
        QVERIFY(!outerGoesOn);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(driver.pending(), std::size_t(0));
    }

    void failureOfATimerEndsTheDialog()
    {
        gui::TDialog dialog("Relogio", 200, 100, nullptr, "Relogio");
        auto* timer = new gui::TTimer(5, [] { throw Damaged("timer"); }, &dialog, true);
        QVERIFY_THROWS_EXCEPTION(Damaged, dialog.Activate([timer] { timer->Activate(); }));
        QVERIFY(!dialog.isVisible());
    }

    void outsideADialogTheFailureIsThrownAtOnce()
    {
        QVERIFY_THROWS_EXCEPTION(Damaged, gui::guarded([] { throw Damaged("direct"); }));
        QVERIFY_THROWS_EXCEPTION(Damaged, gui::guarded(0, []() -> int { throw Damaged("direct"); }));
        // Nothing was held: a later dialog is not ended by it.
        test::DialogDriver driver;
        driver.when("Limpo", pressOk);
        bool pressed = false;
        QVERIFY(runDialog("Limpo", [&] { pressed = true; }));
        QVERIFY(pressed);
    }
};

QTEST_MAIN(TestHeldFailure)
#include "tst_held_failure.moc"
