// Pressing a button: every way of pressing it (mouse, Alt+letter, a call, the
// dialog's default button) runs the check of the field that has the focus
// first and acts only when the field lets the focus go; a cancel button acts
// without the check; Enter on a focused button presses it.
#include "platform/gui/btnbmp.h"
#include "platform/gui/button.h"
#include "platform/gui/dialog.h"
#include "platform/gui/get.h"
#include "support/dialog_controls.h"

#include <QTest>

#include <memory>

using namespace vz;

namespace {

enum class Way { Mouse, AltLetter, Call, DefaultButton };
enum class Kind { BitmapButton, PushButton };

} // namespace

Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Kind)

class TestButtonPress : public QObject {
    Q_OBJECT

    // The bound variable outlives the dialog.
    QString code_;
    std::unique_ptr<gui::TDialog> dlg_;
    gui::TGet* field_ = nullptr;
    bool accepts_ = true;
    int checks_ = 0;
    int oks_ = 0;
    int cancels_ = 0;

    // A dialog with a checked field (focused), "&Ok" of the kind asked for and
    // a cancel button "&Cancela".
    QAbstractButton* open(Kind kind)
    {
        dlg_ = std::make_unique<gui::TDialog>(QStringLiteral("Teste"), 300, 120);
        field_ = new gui::TGet(dlg_.get(), QStringLiteral("OCODIGO"), gui::bindGet(code_), QStringLiteral("999"),
                               [this] {
                                   ++checks_;
                                   return accepts_;
                               });
        field_->setGeometry(5, 5, 80, 22);
        const auto ok = [this] { ++oks_; };
        QAbstractButton* button = nullptr;
        if (kind == Kind::PushButton) {
            auto* push = new gui::TButton(dlg_.get(), QStringLiteral("&Ok"), ok);
            push->setDefault(true);
            button = push;
        } else {
            button = new gui::TSButton(dlg_.get(), QStringLiteral("&Ok"), QString(), ok);
        }
        button->setGeometry(5, 40, 80, 30);
        auto* cancel = new gui::TSButton(dlg_.get(), QStringLiteral("&Cancela"), QString(), [this] { ++cancels_; });
        cancel->setCancel(true);
        cancel->setGeometry(100, 40, 80, 30);
        dlg_->show();
        if (!QTest::qWaitForWindowActive(dlg_.get()))
            return nullptr;
        field_->setFocus(Qt::OtherFocusReason);
        return button;
    }

    // Presses a button in the way asked for and waits until the press is over.
    static void pressBy(Way way, QAbstractButton& button, QWidget& focused, Qt::Key letter)
    {
        switch (way) {
        case Way::Mouse:
            QTest::mouseClick(&button, Qt::LeftButton);
            return;
        case Way::AltLetter:
            test::pressByMnemonic(button, letter);
            return;
        case Way::Call:
            button.click();
            return;
        case Way::DefaultButton:
            // The key that reaches the dialog itself, as from a control that leaves Enter alone.
            QTest::keyClick(focused.window(), Qt::Key_Return);
            return;
        }
    }

private slots:
    void init()
    {
        code_ = QStringLiteral("   ");
        accepts_ = true;
        checks_ = oks_ = cancels_ = 0;
    }

    void cleanup()
    {
        dlg_.reset();
        field_ = nullptr;
    }

    void pressRunsTheFieldsCheckFirst_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("accepts");
        const std::pair<const char*, Way> ways[] = {{"mouse", Way::Mouse},
                                                    {"Alt+letter", Way::AltLetter},
                                                    {"call", Way::Call}};
        for (const auto& [name, way] : ways) {
            for (const bool accepts : {true, false}) {
                const char* verdict = accepts ? "accepted" : "refused";
                QTest::addRow("%s, bitmap button, %s", name, verdict) << way << Kind::BitmapButton << accepts;
                QTest::addRow("%s, push button, %s", name, verdict) << way << Kind::PushButton << accepts;
            }
        }
        QTest::newRow("default button, accepted") << Way::DefaultButton << Kind::PushButton << true;
        QTest::newRow("default button, refused") << Way::DefaultButton << Kind::PushButton << false;
    }

    void pressRunsTheFieldsCheckFirst()
    {
        QFETCH(Way, way);
        QFETCH(Kind, kind);
        QFETCH(bool, accepts);
        accepts_ = accepts;
        QAbstractButton* ok = open(kind);
        QVERIFY(ok);
        QTest::keyClicks(field_, QStringLiteral("7"));
        pressBy(way, *ok, *field_, Qt::Key_O);
        QCOMPARE(checks_, 1); // once: a check may open dialogs of its own
        QCOMPARE(oks_, accepts ? 1 : 0);
        QCOMPARE(field_->hasFocus(), !accepts);
        QCOMPARE(code_, QStringLiteral("7  ")); // the field's value was taken either way
    }

    void cancelActsWithoutTheCheck_data()
    {
        QTest::addColumn<Way>("way");
        QTest::newRow("mouse") << Way::Mouse;
        QTest::newRow("Alt+letter") << Way::AltLetter;
        QTest::newRow("call") << Way::Call;
    }

    void cancelActsWithoutTheCheck()
    {
        QFETCH(Way, way);
        accepts_ = false;
        QVERIFY(open(Kind::BitmapButton));
        QTest::keyClicks(field_, QStringLiteral("7"));
        pressBy(way, *dlg_->findChild<QAbstractButton*>(QStringLiteral("&Cancela")), *field_, Qt::Key_C);
        QCOMPARE(checks_, 0);
        QCOMPARE(cancels_, 1);
    }

    // The action runs while the key is handled, not after Qt's 100 ms of the
    // button shown down: a window the button opens would wait that long.
    void altLetterActsBeforeTheKeyReturns_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("bitmap button") << Kind::BitmapButton;
        QTest::newRow("push button") << Kind::PushButton;
    }

    void altLetterActsBeforeTheKeyReturns()
    {
        QFETCH(Kind, kind);
        QAbstractButton* ok = open(kind);
        QVERIFY(ok);
        QTest::keyClick(field_, Qt::Key_O, Qt::AltModifier);
        QCOMPARE(oks_, 1);
        QCOMPARE(checks_, 1);
        QVERIFY(!ok->isDown());
    }

    // Two buttons of one letter: the letter moves the focus between them and presses neither.
    void sharedAltLetterOnlyMovesTheFocus()
    {
        QAbstractButton* ok = open(Kind::BitmapButton);
        QVERIFY(ok);
        auto* other = new gui::TSButton(dlg_.get(), QStringLiteral("&Outro"), QString(), [this] { ++oks_; });
        other->setGeometry(200, 40, 80, 30);
        other->show();
        QTest::keyClick(field_, Qt::Key_O, Qt::AltModifier);
        QTest::qWait(150);
        QCOMPARE(oks_, 0);
        QVERIFY(ok->hasFocus() || other->hasFocus());
    }

    void enterOnAFocusedButtonPressesIt_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("bitmap button") << Kind::BitmapButton;
        QTest::newRow("push button") << Kind::PushButton;
    }

    void enterOnAFocusedButtonPressesIt()
    {
        QFETCH(Kind, kind);
        QAbstractButton* ok = open(kind);
        QVERIFY(ok);
        QTest::keyClicks(field_, QStringLiteral("7"));
        QTest::keyClick(field_, Qt::Key_Return); // Enter leaves the field for the button
        QVERIFY(ok->hasFocus());
        QCOMPARE(checks_, 1);
        QCOMPARE(oks_, 0);
        QTest::keyClick(ok, Qt::Key_Return);
        QCOMPARE(oks_, 1);
        QTest::keyClick(ok, Qt::Key_Space);
        QCOMPARE(oks_, 2);
        QCOMPARE(checks_, 1);
    }
};

QTEST_MAIN(TestButtonPress)
#include "tst_button_press.moc"
