// The edit field: typing through pictures into text, number and date
// variables, the confirm setting, password, read-only and enabling condition,
// and the selection: a field entered by the keyboard has its whole text
// selected, and a selection shown is what the next key replaces or erases.
#include "platform/gui/dialog.h"
#include "platform/gui/get.h"
#include "platform/text/date_text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <variant>

using namespace vz;
using text::Date;
using text::Decimal;

namespace {

// Plays a script of keys on a widget: "{Name}" is a named key with its
// modifiers ("{Shift+End}", "{Ctrl+A}"), any other character is typed.
void play(const QString& script)
{
    // Only the key names the scripts use. An unknown name fails the test, and the message names
    // it.
    static const QMap<QString, Qt::Key> keys{
        {"Home", Qt::Key_Home},   {"End", Qt::Key_End},       {"Left", Qt::Key_Left},
        {"Right", Qt::Key_Right}, {"Backspace", Qt::Key_Backspace}, {"Delete", Qt::Key_Delete},
        {"Insert", Qt::Key_Insert}, {"A", Qt::Key_A}};
    for (qsizetype i = 0; i < script.size(); ++i) {
        // A plain character is sent as a key press whose key code is the upper-case character. Its
        // text keeps the character as typed, so the field sees lower-case and accented letters as
        // typed. It goes to whichever widget has the focus.
        if (script[i] != u'{') {
            // The field reads a typed key's text, accented letters included.
            QKeyEvent press(QEvent::KeyPress, QChar(script[i]).toUpper().unicode(), Qt::NoModifier, QString(script[i]));
            QApplication::sendEvent(QApplication::focusWidget(), &press);
            continue;
        }
        // For "{Shift+End}" the text between the braces splits into ["Shift", "End"]. The last
        // part is the key and the rest are modifiers. i jumps to the closing brace so the loop
        // continues after it.
        const qsizetype close = script.indexOf(u'}', i);
        QStringList parts = script.mid(i + 1, close - i - 1).split(u'+');
        i = close;
        Qt::KeyboardModifiers modifiers;
        const QString name = parts.takeLast();
        // Any modifier name other than Shift is taken as Ctrl.
        for (const QString& m : parts)
            modifiers |= m == "Shift" ? Qt::ShiftModifier : Qt::ControlModifier;
        // A failure here returns from play only, so the rest of the script is not played and the
        // test records the failure.
        QVERIFY2(keys.contains(name), qPrintable(name));
        QTest::keyClick(QApplication::focusWidget(), keys.value(name), modifiers);
    }
}

} // namespace

// Each test opens one dialog through open(): the field under test comes first and a plain field
// follows. cleanup() deletes the dialog and restores the global confirm setting.
class TestGet : public QObject {
    Q_OBJECT

    gui::TDialog* dlg_ = nullptr;
    // Five blanks: the text bound to the plain field that follows and to the one placed before the
    // field in editing().
    QString next_ = "     ";
    // The bound variables outlive the dialog, which is deleted in cleanup().
    QString text_;
    Decimal number_;
    Date date_;

    // A dialog with the field under test and a plain field after it.
    gui::TGet* open(gui::Binding<gui::GetValue> value, const QString& picture)
    {
        // The dialog is owned by the test through dlg_. The fields are created as its children.
        dlg_ = new gui::TDialog("Teste", 300, 100);
        auto* get = new gui::TGet(dlg_, "OTESTE", std::move(value), picture);
        get->setGeometry(5, 5, 150, 22);
        auto* after = new gui::TGet(dlg_, "ONEXT", gui::bindGet(next_));
        after->setGeometry(5, 40, 150, 22);
        dlg_->show();
        // nullptr when the dialog never becomes active; every caller checks the result with
        // QVERIFY.
        if (!QTest::qWaitForWindowActive(dlg_))
            return nullptr;
        get->setFocus(Qt::OtherFocusReason);
        return get;
    }

    // Tab moves the focus on. That is when these tests expect the field to check its text and
    // store it in the variable, so the variable is compared after leave.
    void leave(gui::TGet* get) { QTest::keyClick(get, Qt::Key_Tab); }

private slots:
    // setConfirm(true) undoes what confirmSetting changes, so a test that stops early does not
    // leave the setting off for the next one.
    void cleanup()
    {
        delete dlg_;
        dlg_ = nullptr;
        gui::setConfirm(true);
    }

    // Under "@E" a comma separates decimals and a dot groups thousands. The stored Decimal prints
    // with a dot. For example, "1234,56" is stored as 1234.56 and shown as "  1.234,56", padded to
    // the picture's ten characters. Letters are dropped, so "7x,5" gives 7.50.
    void numbers_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("decimals after comma") << "@E 999,999.99" << "1234,56" << "1234.56" << "  1.234,56";
        QTest::newRow("integer only") << "@E 999,999.99" << "12" << "12.00" << "     12,00";
        QTest::newRow("letters refused") << "@E 999,999.99" << "7x,5" << "7.50" << "      7,50";
        QTest::newRow("plain template") << "999.99" << "3.2" << "3.20" << "  3.20";
    }

    void numbers()
    {
        QFETCH(QString, picture);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        number_ = Decimal::fromCents(99900); // the first key clears the old amount
        gui::TGet* get = open(gui::bindGet(number_), picture);
        QVERIFY(get);
        QTest::keyClicks(get, typed);
        leave(get);
        QCOMPARE(QString::fromStdString(number_.toString()), stored);
        QCOMPARE(get->text(), shown);
    }

    // "@R" shows the template's literal characters but stores only the typed digits. "@!" turns
    // letters to capitals. "99" takes digits. With no picture the field is as wide as the
    // variable, so "abcdef" into three blanks keeps "abc".
    void texts_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("postcode keeps bare digits") << "@R 99999-999" << "        " << "12345678" << "12345678" << "12345-678";
        // Letters are refused: "1a2" stores "12" followed by blanks, and the display keeps the
        // template's dash.
        QTest::newRow("postcode refuses letters") << "@R 99999-999" << "        " << "1a2" << "12      " << "12   -   ";
        QTest::newRow("tax number") << "@R 99.999.999/9999-99" << QString(14, ' ') << "12345678000190"
                                    << "12345678000190" << "12.345.678/0001-90";
        // Digits pass under "@!"; only letters change case.
        QTest::newRow("capitals") << "@!" << "     " << "ab1c" << "AB1C " << "AB1C ";
        QTest::newRow("two digits") << "99" << "  " << "7" << "7 " << "7 ";
        QTest::newRow("as wide as the variable") << "" << "   " << "abcdef" << "abc" << "abc";
    }

    void texts()
    {
        QFETCH(QString, picture);
        QFETCH(QString, initial);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        text_ = initial;
        gui::TGet* get = open(gui::bindGet(text_), picture);
        QVERIFY(get);
        QTest::keyClicks(get, typed);
        leave(get);
        QCOMPARE(text_, stored);
        QCOMPARE(get->text(), shown);
    }

    // The kind column chooses the binding and picture in editing(): text and password use "@!" on
    // text_, code uses "999", date uses a Date, and amount uses a Decimal under "@E".
    void editing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("keys"); // after the field was entered by Tab
        QTest::addColumn<QString>("stored");
        // Thirty characters wide, because a text field is as wide as its variable; each text
        // result is padded back to 30.
        const QString saldo = QString("SALDO INICIAL EM CAIXA").leftJustified(30);
        QTest::newRow("text: typed over whole")
            << "text" << saldo << QString::fromUtf8("venda balcão") << QString::fromUtf8("VENDA BALCÃO").leftJustified(30);
        QTest::newRow("text: Ctrl+A BackSpace") << "text" << saldo << "{Ctrl+A}{Backspace}" << QString(30, ' ');
        QTest::newRow("text: Ctrl+A then a letter") << "text" << saldo << "{Ctrl+A}x" << QString("X").leftJustified(30);
        QTest::newRow("text: Delete erases the selection") << "text" << saldo << "{Delete}" << QString(30, ' ');
        // Home drops the selection without erasing it. Typing then overwrites one character: S
        // becomes X.
        QTest::newRow("text: Home keeps the text") << "text" << saldo << "{Home}x" << QString("XALDO INICIAL EM CAIXA").leftJustified(30);
        QTest::newRow("text: Shift+End from the third")
            << "text" << saldo << "{Home}{Right}{Right}{Shift+End}{Delete}" << QString("SA").leftJustified(30);
        QTest::newRow("text: Shift+Home from the end") << "text" << saldo << "{End}{Shift+Home}ok" << QString("OK").leftJustified(30);
        QTest::newRow("text: Shift+Left twice") << "text" << saldo << "{End}{Shift+Left}{Shift+Left}{Backspace}"
                                                << QString("SALDO INICIAL EM CAI").leftJustified(30);
        // Six Rights put the cursor after "SALDO ". Seven Shift+Rights select "INICIAL", which
        // "fim" replaces in capitals. The text shrinks and is padded back to 30.
        QTest::newRow("text: a word replaced") << "text" << saldo << "{Home}{Right}{Right}{Right}{Right}{Right}{Right}"
                                                                     "{Shift+Right}{Shift+Right}{Shift+Right}{Shift+Right}"
                                                                     "{Shift+Right}{Shift+Right}{Shift+Right}fim"
                                               << QString("SALDO FIM EM CAIXA").leftJustified(30);
        // Insert switches to inserting, so "xy" goes before "ABC". The second Insert switches back
        // to overwriting, which editing() checks at the end.
        QTest::newRow("text: insert mode") << "text" << QString("ABC").leftJustified(30) << "{Home}{Insert}xy{Insert}"
                                           << QString("XYABC").leftJustified(30);
        QTest::newRow("code: a digit replaces") << "code" << "001" << "2" << "2  ";
        QTest::newRow("code: Ctrl+A BackSpace") << "code" << "001" << "{Ctrl+A}{Backspace}" << "   ";
        // End stops after the last digit, not past the trailing blank, so 5 fills the blank: "01 "
        // becomes "015".
        QTest::newRow("code: End keeps the digits") << "code" << "01 " << "{End}5" << "015";
        QTest::newRow("date: typed over whole") << "date" << "01/02/2024" << "15032025" << "15/03/2025";
        // A BackSpace on the whole-selected date empties it, and it shows as the blank date mask.
        QTest::newRow("date: BackSpace empties") << "date" << "01/02/2024" << "{Backspace}" << "  /  /    ";
        QTest::newRow("date: Ctrl+A Delete empties") << "date" << "01/02/2024" << "{Home}{Ctrl+A}{Delete}" << "  /  /    ";
        // After the day, the two-key selection is what "03" replaces, giving 01/03/2024.
        QTest::newRow("date: the month replaced") << "date" << "01/02/2024"
                                                  << "{Home}{Right}{Right}{Shift+Right}{Shift+Right}03" << "01/03/2024";
        QTest::newRow("amount: a digit replaces") << "amount" << "1234.56" << "7" << "7.00";
        QTest::newRow("amount: Ctrl+A BackSpace") << "amount" << "1234.56" << "{Ctrl+A}{Backspace}" << "0.00";
        // Selecting everything and erasing gives an empty amount. "9,5" then types 9.50, with the
        // comma as the decimal mark.
        QTest::newRow("amount: Shift+Home BackSpace") << "amount" << "1234.56" << "{End}{Shift+Home}{Backspace}9,5" << "9.50";
        // The password kind keeps the "@!" picture, so the typed letters are stored in capitals.
        QTest::newRow("password: typed over whole") << "password" << QString("SECRET").leftJustified(10) << "abc"
                                                    << QString("ABC").leftJustified(10);
        QTest::newRow("password: BackSpace") << "password" << QString("SECRET").leftJustified(10) << "{Backspace}"
                                             << QString(10, ' ');
    }

    // Entered by Tab, the field holds its whole text selected: the keys
    // replace or erase what is shown selected, Shift with a move selects.
    void editing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, initial);
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        // The binding starts on text_ and is replaced only for the date and amount kinds.
        gui::Binding<gui::GetValue> binding = gui::bindGet(text_);
        QString picture = "@!";
        if (kind == "code") {
            picture = "999";
        } else if (kind == "date") {
            date_ = *text::parseDateText(initial);
            binding = gui::bindGet(date_);
            // With no picture, a date field uses its own "  /  /    " mask.
            picture.clear();
        } else if (kind == "amount") {
            number_ = *Decimal::parse(initial.toStdString());
            binding = gui::bindGet(number_);
            picture = "@E 999,999.99";
        }
        // Only kinds still bound to text_ get the initial text there; dates and amounts were set
        // through their own variables above.
        if (binding.get().index() == 0)
            text_ = initial;
        gui::TGet* get = open(std::move(binding), picture);
        QVERIFY(get);
        get->setPassword(kind == "password");
        // A field placed before the one under test is focused first. Tab then enters the test
        // field by the keyboard, which is what selects its whole text; the setFocus in open()
        // alone would not test that.
        auto* before = new gui::TGet(dlg_, "OBEFORE", gui::bindGet(next_));
        before->setGeometry(160, 5, 100, 22);
        before->show();
        QWidget::setTabOrder(before, get);
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        QVERIFY(get->hasFocus());
        // Taken before the script plays, so the checks at the end look at the state on entry.
        const QString shownOnEntry = get->text();
        const QString selectedOnEntry = get->selectedText();
        const int cursorOnEntry = get->cursorPosition(); // at the start: a wide field shows its start
        play(keys);
        leave(get);
        // Each kind's value is turned into text so that one comparison with the stored column
        // serves every kind. An empty date compares as the blank mask.
        QString result = text_;
        if (kind == "date")
            result = date_.isEmpty() ? "  /  /    " : text::formatDate(date_);
        else if (kind == "amount")
            result = QString::fromStdString(number_.toString());
        QCOMPARE(result, stored);
        QCOMPARE(selectedOnEntry, shownOnEntry); // entered by the keyboard: all of it selected
        QCOMPARE(cursorOnEntry, 0);
        // insertMode is global, so every row must leave the field back in overwrite mode.
        QVERIFY(!gui::insertMode());
    }

    // The event carries no key code, only the text "ç". The capital "Ç" therefore comes from the
    // text itself, padded to the variable's three characters.
    void nonAsciiLetterTurnsCapital()
    {
        text_ = "   ";
        gui::TGet* get = open(gui::bindGet(text_), "@!");
        QVERIFY(get);
        QKeyEvent c(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("ç"));
        QApplication::sendEvent(get, &c);
        QCOMPARE(text_, QString::fromUtf8("Ç  "));
    }

    // An empty date shows the blank mask. Eight digits fill day, month and year around the
    // slashes: "01022024" becomes 1 February 2024.
    void dates()
    {
        date_ = Date();
        gui::TGet* get = open(gui::bindGet(date_), {});
        QVERIFY(get);
        QCOMPARE(get->text(), QString("  /  /    "));
        QTest::keyClicks(get, "01022024");
        leave(get);
        QCOMPARE(date_, *Date::fromYmd(2024, 2, 1));
        QCOMPARE(get->text(), QString("01/02/2024"));
    }

    // 31 February 2020 does not exist. Leaving is refused, the focus stays in the field, and the
    // bound date keeps its old value.
    void impossibleDateKeepsFocusAndValue()
    {
        date_ = *Date::fromYmd(2020, 1, 1);
        gui::TGet* get = open(gui::bindGet(date_), {});
        QVERIFY(get);
        QTest::keyClicks(get, "31022020");
        leave(get);
        QVERIFY(get->hasFocus());
        QCOMPARE(date_, *Date::fromYmd(2020, 1, 1));
    }

    // In both settings the variable already holds "42" without leaving the field. With confirm
    // off, filling the last position also moves the focus on; with it on, the focus stays. Each
    // pass deletes its own dialog, because open() replaces dlg_ and cleanup() deletes only the
    // last one.
    void confirmSetting()
    {
        for (const bool confirm : {true, false}) {
            gui::setConfirm(confirm);
            text_ = "  ";
            gui::TGet* get = open(gui::bindGet(text_), "99");
            QVERIFY(get);
            QTest::keyClicks(get, "42");
            QCOMPARE(text_, QString("42"));
            QCOMPARE(get->hasFocus(), confirm); // off: filled to the end, the focus moved on
            delete dlg_;
            dlg_ = nullptr;
        }
    }

    // Enter leaves the field like Tab and moves the focus to the next field in order.
    void enterMovesOn()
    {
        text_ = "   ";
        gui::TGet* get = open(gui::bindGet(text_), "999");
        QVERIFY(get);
        QTest::keyClick(get, Qt::Key_Return);
        QVERIFY(!get->hasFocus());
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("ONEXT"));
    }

    // A password field still stores what is typed, in capitals under "@!". Once read-only, typing
    // changes neither the text nor the variable.
    void passwordAndReadOnly()
    {
        text_ = "     ";
        gui::TGet* get = open(gui::bindGet(text_), "@!");
        QVERIFY(get);
        get->setPassword(true);
        QTest::keyClicks(get, "ab");
        QCOMPARE(get->echoMode(), QLineEdit::Password);
        QCOMPARE(text_, QString("AB   "));
        get->setReadOnly(true);
        QTest::keyClicks(get, "cd");
        QCOMPARE(text_, QString("AB   "));
    }

    // The enabling condition is checked after the value is accepted. Once "3" is stored the
    // condition is false, so the field is disabled.
    void whenDisablesAfterValidation()
    {
        text_ = "  ";
        gui::TGet* get = open(gui::bindGet(text_), "99");
        QVERIFY(get);
        get->setWhen([&] { return text_ == "  "; });
        QTest::keyClicks(get, "3");
        leave(get);
        QVERIFY(!get->isEnabled()); // accepted: it can no longer be entered
    }

    // Refresh reads the variable again; changing the variable alone does not change the text
    // shown.
    void refreshShowsTheVariable()
    {
        text_ = "  ";
        gui::TGet* get = open(gui::bindGet(text_), "99");
        QVERIFY(get);
        text_ = "05";
        get->Refresh();
        QCOMPARE(get->text(), QString("05"));
    }
};

QTEST_MAIN(TestGet)
#include "tst_get.moc"
