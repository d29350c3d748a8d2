// Message boxes, the input box, the progress box and the pickers: scripted,
// and the input and progress boxes also for real.
#include "platform/gui/boxscript.h"
#include "platform/gui/dialog.h"
#include "platform/gui/events.h"
#include "platform/gui/get.h"
#include "platform/gui/meter.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/msgget.h"
#include "platform/gui/msgmeter.h"
#include "platform/gui/pickers.h"
#include "platform/gui/say.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace vz;
using gui::BoxKind;
using gui::ShownBox;

namespace {

// Runs `step` on the modal box once it is up.
void whenBoxOpens(std::function<void(QWidget*)> step)
{
    // A zero-delay timer queues the step, so it runs from the event loop of the modal box that the
    // next call opens; QTRY waits until that box is up.
    QTimer::singleShot(0, [step = std::move(step)] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        step(QApplication::activeModalWidget());
    });
}

} // namespace

class TestBoxes : public QObject {
    Q_OBJECT

private slots:
    void defaultTitles()
    {
        gui::BoxScript script;
        // Answers are consumed in order by the yes/no boxes: "d" takes yes, "e" takes no, and "f"
        // finds none left.
        script.yes().no();
        gui::MSGINFO("a");
        gui::MSGALERT("b");
        gui::MSGSTOP("c");
        QVERIFY(gui::MSGYESNO("d"));
        QVERIFY(!gui::MSGYESNO("e", "Pergunta"));
        QVERIFY(!gui::MSGYESNO("f")); // nothing queued: No
        gui::MSGINFO("g", "Informação");
        // Each kind has its own default title; a title given by the caller replaces it.
        const std::vector<ShownBox> expected{{BoxKind::Info, "a", "Information"},
                                             {BoxKind::Alert, "b", "Alert"},
                                             {BoxKind::Stop, "c", "Stop"},
                                             {BoxKind::YesNo, "d", "Select an option"},
                                             {BoxKind::YesNo, "e", "Pergunta"},
                                             {BoxKind::YesNo, "f", "Select an option"},
                                             {BoxKind::Info, "g", QString::fromUtf8("Informação")}};
        QCOMPARE(script.shown(), expected);
        // Nothing left pending: both queued answers were used.
        QCOMPARE(script.pending(), std::size_t(0));
    }

    void scriptedInputBox()
    {
        gui::BoxScript script;
        // The four answers go, in order, to the four MSGGET calls below.
        script.ok("7").cancel().ok("01/02/2024").ok("31/02/2024");
        // The two blanks set the width, so the answer "7" comes back padded to "7 ".
        QString code = "  ";
        QVERIFY(gui::MSGGET("Procura", "Digite o Código", code, "LUPA.BMP"));
        QCOMPARE(code, QString("7 "));
        QVERIFY(!gui::MSGGET("Procura", "Digite o Nome", code));
        // A cancelled box leaves the variable as it was.
        QCOMPARE(code, QString("7 "));
        text::Date day;
        QVERIFY(gui::MSGGET("Procura", "Digite a Data", day));
        // "01/02/2024" is read day first: 1 February 2024.
        QCOMPARE(day, *text::Date::fromYmd(2024, 2, 1));
        QVERIFY(!gui::MSGGET("Procura", "Digite a Data", day)); // impossible date
        QCOMPARE(day, *text::Date::fromYmd(2024, 2, 1));
        // The second box shown is the cancelled name prompt, recorded with kind, prompt and title.
        QCOMPARE(script.shown().at(1), (ShownBox{BoxKind::Get, "Digite o Nome", "Procura"}));
    }

    void realInputBoxEditsInPlace()
    {
        // Five blanks give a width of five, so typing "abc" yields "abc" plus two blanks.
        QString name = "     ";
        whenBoxOpens([](QWidget* box) {
            // The edit and the buttons are found by object name; typing starts at the beginning of
            // the edit.
            QTest::keyClicks(box->findChild<gui::TGet*>("edit"), "abc");
            box->findChild<QPushButton*>("&Ok")->click();
        });
        QVERIFY(gui::MSGGET("Procura", "Digite o Nome", name));
        QCOMPARE(name, QString("abc  "));

        whenBoxOpens([](QWidget* box) {
            QTest::keyClicks(box->findChild<gui::TGet*>("edit"), "xyz");
            box->findChild<QPushButton*>("&Cancel")->click();
        });
        QVERIFY(!gui::MSGGET("Procura", "Digite o Nome", name));
        // Text typed before Cancel is dropped and the earlier value stays.
        QCOMPARE(name, QString("abc  "));
    }

    void meterRunsItsAction()
    {
        // Runs once with a script and once with a real box; the action runs either way.
        for (const bool scripted : {true, false}) {
            std::optional<gui::BoxScript> script;
            if (scripted)
                script.emplace();
            int steps = 0;
            gui::MSGMETER(
                [&](gui::TMeter& meter, gui::TSay& text, gui::TDialog&, bool& cancel) {
                    // SetTotal and Set on each step bring Actual to 10 after ten steps.
                    meter.SetTotal(10);
                    for (int i = 1; i <= 10 && !cancel; ++i) {
                        meter.Set(i);
                        text.SetText(QString::number(i));
                        // SYSREFRESH lets the box process pending events between steps.
                        gui::SYSREFRESH();
                        ++steps;
                    }
                    QCOMPARE(meter.Actual(), 10);
                },
                "Aguarde", "Copiando");
            QCOMPARE(steps, 10);
            QVERIFY(QApplication::activeModalWidget() == nullptr); // closed when the action returned
            if (scripted)
                QCOMPARE(script->shown(), (std::vector<ShownBox>{{BoxKind::Meter, "Aguarde", "Copiando"}}));
        }
    }

    void meterCancel()
    {
        int steps = 0;
        gui::MSGMETER(
            [&](gui::TMeter&, gui::TSay&, gui::TDialog& box, bool& cancel) {
                // The timer is parented to the box, so it cannot fire after the box is gone;
                // pressing Cancel raises the flag the loop polls.
                QTimer::singleShot(30, &box, [&box] { box.findChild<QPushButton*>("&Cancel")->click(); });
                // The 1000-step cap, about five seconds at 5 ms a step, ends the loop even when no
                // cancel arrives.
                while (!cancel && steps < 1000) {
                    gui::SYSWAIT(0.005);
                    ++steps;
                }
            },
            "Aguarde");
        // Fewer than 1000 steps shows that the Cancel press, not the cap, stopped the loop.
        QVERIFY(steps < 1000);
    }

    // The box for work that never stops midway: nothing to press, and Esc
    // neither closes it nor raises the flag while the action runs.
    void progressBoxWithoutCancel()
    {
        int steps = 0;
        bool stillShown = false;
        bool flagRaised = false;
        gui::progressBox(
            [&](gui::TMeter&, gui::TSay&, gui::TDialog& box, bool& cancel) {
                QVERIFY(box.findChildren<QPushButton*>().isEmpty());
                // Esc comes after 30 ms, while the loop still runs for about 100 ms (20 steps of 5
                // ms), so it arrives during the action.
                QTimer::singleShot(30, &box, [&box] { QTest::keyClick(&box, Qt::Key_Escape); });
                while (steps < 20) {
                    gui::SYSWAIT(0.005);
                    ++steps;
                }
                // Read while the action is still running, before the box would close.
                stillShown = box.isVisible();
                flagRaised = cancel;
            },
            "Aguarde");
        QCOMPARE(steps, 20);
        QVERIFY(stillShown);
        QVERIFY(!flagRaised);
        QVERIFY(QApplication::activeModalWidget() == nullptr); // closed when the action returned
    }

    void scriptedPickers()
    {
        gui::BoxScript script;
        // Three answers for three pickers; the cancelled one returns an empty string.
        script.ok("/tmp/a.zip").cancel().ok("/tmp");
        QCOMPARE(gui::CGETFILE("Zip (*.zip)", "Restaurar"), QString("/tmp/a.zip"));
        QCOMPARE(gui::CGETFILE("Zip (*.zip)", "Restaurar"), QString());
        QCOMPARE(gui::CGETDIR32("Pasta"), QString("/tmp"));
        // The file picker is recorded with its filter as the text and its title.
        QCOMPARE(script.shown().at(0), (ShownBox{BoxKind::OpenFile, "Zip (*.zip)", "Restaurar"}));
        QCOMPARE(script.shown().at(2).kind, BoxKind::Folder);
    }
};

QTEST_MAIN(TestBoxes)
#include "tst_boxes.moc"
