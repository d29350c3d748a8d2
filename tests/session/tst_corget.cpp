// The focus-coloured field in a real dialog: colours while tabbing, the saved
// colours put back, its white-on-blue twin, refusing validations and XSETFOCUS.
#include "platform/gui/dialog.h"
#include "platform/gui/button.h"
#include "session/corget.h"
#include "session/focus_move.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace vz;
using gui::Colour;
using gui::NRGB;
using session::CorGet;

namespace {

// The focus colours a CorGet takes while it holds the focus: this text on this pane.
constexpr Colour kPurple = 8388736;
constexpr Colour kYellow = 65535;

// Counts a field as focus coloured only when both its text and its pane match, so a half-restored
// field fails.
bool focusColoured(const CorGet& g) { return g.nClrText() == kPurple && g.nClrPane() == kYellow; }

} // namespace

// Three CorGet fields in one dialog, each bound to a string member and stacked in tab order A, B,
// C.
class TestCorGet : public QObject {
    Q_OBJECT

    QString a_ = "   ", b_ = "   ", c_ = "   ";
    gui::TDialog* dlg_ = nullptr;
    CorGet* ga_ = nullptr;
    CorGet* gb_ = nullptr;
    CorGet* gc_ = nullptr;

private slots:
    // Runs before each test slot. The bound strings go back to three spaces, and a fresh dialog is
    // built, shown and given focus on the first field.
    void init()
    {
        a_ = b_ = c_ = "   ";
        dlg_ = new gui::TDialog("Teste", 300, 200);
        ga_ = new CorGet(dlg_, "OA", gui::bindGet(a_), "999");
        gb_ = new CorGet(dlg_, "OB", gui::bindGet(b_), "999");
        gc_ = new CorGet(dlg_, "OC", gui::bindGet(c_), "999");
        ga_->setGeometry(10, 10, 60, 20);
        gb_->setGeometry(10, 40, 60, 20);
        gc_->setGeometry(10, 70, 60, 20);
        dlg_->show();
        // The window must be active before setFocus, or the field would not get the focus event
        // that colours it; QTRY_VERIFY then polls until the focus arrives.
        QVERIFY(QTest::qWaitForWindowActive(dlg_));
        ga_->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(ga_->hasFocus());
    }

    void cleanup()
    {
        // Only the dialog is deleted here. The fields and buttons made with it as parent are not
        // deleted one by one, and their pointers are set again by the next init.
        delete dlg_;
        dlg_ = nullptr;
    }

    void focusColourTravelsWithTab()
    {
        QVERIFY(focusColoured(*ga_));
        QCOMPARE(gb_->nClrPane(), gui::kWhite); // never focused: its own colours
        // Tab from C wraps to A, and Backtab from A goes back to C. After each move exactly one
        // field is focus coloured and every other one shows a white pane.
        const std::pair<Qt::Key, CorGet*> steps[] = {
            {Qt::Key_Tab, gb_}, {Qt::Key_Tab, gc_}, {Qt::Key_Tab, ga_}, {Qt::Key_Backtab, gc_}};
        for (const auto& [key, expected] : steps) {
            // Sent to whichever widget holds the focus now, so the key follows the moves.
            QTest::keyClick(QApplication::focusWidget(), key);
            QTRY_VERIFY(expected->hasFocus());
            int coloured = 0;
            for (CorGet* g : {ga_, gb_, gc_}) {
                coloured += focusColoured(*g) ? 1 : 0;
                if (g != expected)
                    QCOMPARE(g->nClrPane(), gui::kWhite);
            }
            QCOMPARE(coloured, 1);
            QVERIFY(focusColoured(*expected));
        }
    }

    // Colours set before the focus arrives are saved when it is gained and put back when it is
    // lost, while those set during the focus are dropped.
    void colourChangedWhileFocusedIsNotKept()
    {
        const Colour ownText = NRGB(0, 0, 255), ownBack = NRGB(200, 200, 200);
        gb_->SetColor(ownText, ownBack);
        QTest::keyClick(ga_, Qt::Key_Tab);
        QTRY_VERIFY(gb_->hasFocus());
        QVERIFY(focusColoured(*gb_));
        // The dialog repaints the focused field in other colours...
        gb_->SetColor(NRGB(1, 2, 3), NRGB(4, 5, 6));
        QTest::keyClick(gb_, Qt::Key_Tab);
        QTRY_VERIFY(gc_->hasFocus());
        // ...and losing the focus brings back those of the moment it was gained.
        QCOMPARE(gb_->nClrText(), ownText);
        QCOMPARE(gb_->nClrPane(), ownBack);
        // nOldClrFore is the saved text colour and still holds the one from when the focus came.
        QCOMPARE(gb_->nOldClrFore, std::optional<Colour>(ownText));
    }

    // The validation refuses while a_ is still three spaces, so the Tab leaves focus and colours
    // on A and B is not coloured. Typing 12 into the 999 picture gives "12 ", so the second Tab
    // passes and runs the validation a second time.
    void refusingValidationKeepsFocus()
    {
        int runs = 0;
        ga_->setValid([&] {
            ++runs;
            return a_ != "   ";
        });
        QTest::keyClick(ga_, Qt::Key_Tab);
        QCOMPARE(runs, 1);
        QVERIFY(ga_->hasFocus());
        QVERIFY(focusColoured(*ga_));
        QCOMPARE(gb_->nClrPane(), gui::kWhite);
        QTest::keyClicks(ga_, "12");
        QTest::keyClick(ga_, Qt::Key_Tab);
        QTRY_VERIFY(gb_->hasFocus());
        QCOMPARE(runs, 2);
        QCOMPARE(a_, QString("12 "));
        QCOMPARE(ga_->nClrPane(), gui::kWhite);
    }

    void xsetfocusFromValidationWinsOverTheMove()
    {
        // sent limits the XSETFOCUS to the first run of the validation.
        bool sent = false;
        ga_->setValid([&] {
            if (!sent) {
                sent = true;
                session::XSETFOCUS(ga_);
            }
            return true;
        });
        QTest::keyClick(ga_, Qt::Key_Tab);
        // Checked at once, before further events are processed. XSETFOCUS takes effect afterwards,
        // so the wait below gives it up to a second.
        QVERIFY(gb_->hasFocus()); // the kit's own move happens first
        QTRY_VERIFY_WITH_TIMEOUT(ga_->hasFocus(), 1000);
        QVERIFY(focusColoured(*ga_));
        QCOMPARE(gb_->nClrPane(), gui::kWhite);
    }

    void validationWithItsOwnDialogLeavesOneColouredField()
    {
        // A lookup list opened by the validation takes the focus to another
        // window and gives it back: the next field is coloured once, not twice.
        ga_->setValid([&] {
            gui::TDialog list("Consulta", 200, 100);
            QTimer::singleShot(50, &list, [&] { list.End(); });
            list.Activate();
            return true;
        });
        QTest::keyClick(ga_, Qt::Key_Tab);
        QTRY_VERIFY(gb_->hasFocus());
        QVERIFY(focusColoured(*gb_));
        // The saved pane is B's own white, not the focus colour that a second saving would record,
        // so leaving B gives white back.
        QCOMPARE(gb_->nOldClrBack, std::optional<Colour>(gui::kWhite));
        QCOMPARE(ga_->nClrPane(), gui::kWhite);
        QTest::keyClick(gb_, Qt::Key_Tab);
        QTRY_VERIFY(gc_->hasFocus());
        QCOMPARE(gb_->nClrPane(), gui::kWhite);
    }

    // The VoTget is added after the dialog is shown, so it needs its own show(). It comes after C
    // in tab order, so three Tabs reach it and one more wraps to A.
    void voTgetColoursWhiteOnBlueAndGivesItsOwnBack()
    {
        QString v = "   ";
        auto* field = new session::VoTget(dlg_, "OV", gui::bindGet(v), "999");
        field->setGeometry(10, 100, 60, 20);
        field->show();
        QTest::keyClick(ga_, Qt::Key_Tab);
        QTest::keyClick(gb_, Qt::Key_Tab);
        QTest::keyClick(gc_, Qt::Key_Tab);
        QTRY_VERIFY(field->hasFocus());
        // White text on the pane the check calls blue, unlike the purple on yellow of a CorGet.
        QCOMPARE(field->nClrText(), NRGB(255, 255, 255));
        QCOMPARE(field->nClrPane(), Colour(16711680)); // blue
        QCOMPARE(gc_->nClrPane(), gui::kWhite);
        QTest::keyClick(field, Qt::Key_Tab);
        QTRY_VERIFY(ga_->hasFocus());
        QCOMPARE(field->nClrPane(), gui::kWhite);
        QVERIFY(focusColoured(*ga_));
    }

    // The cancel button is marked with setCancel(true). Clicking Ok first runs A's validation,
    // which refuses, so focus stays on A and Ok's End does not run. Clicking Cancel then acts
    // without running the validation, leaving runs at 1.
    void cancelButtonSkipsValidation()
    {
        bool cancelled = false;
        auto* cancel = new gui::TButton(dlg_, "&Cancela", [&] { cancelled = true; });
        cancel->setCancel(true);
        cancel->setGeometry(100, 10, 80, 25);
        cancel->show();
        auto* ok = new gui::TButton(dlg_, "&Ok", [&] { dlg_->End(); });
        ok->setGeometry(100, 40, 80, 25);
        ok->show();
        int runs = 0;
        ga_->setValid([&] {
            ++runs;
            return false;
        });
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(runs, 1);
        QVERIFY(ga_->hasFocus());
        QVERIFY(dlg_->isVisible()); // the refused press does not act
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCOMPARE(runs, 1);
        QVERIFY(cancelled);
    }
};

// QTEST_MAIN gives the program its main; the moc output is included because the Q_OBJECT class is
// declared in this file.
QTEST_MAIN(TestCorGet)
#include "tst_corget.moc"
