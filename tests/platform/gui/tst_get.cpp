// The edit field: typing through pictures into text, number and date
// variables, the confirm setting, password, read-only and enabling condition.
#include "platform/gui/dialog.h"
#include "platform/gui/get.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

using namespace vz;
using text::Date;
using text::Decimal;

class TestGet : public QObject {
    Q_OBJECT

    gui::TDialog* dlg_ = nullptr;
    QString next_ = "     ";
    // The bound variables outlive the dialog, which is deleted in cleanup().
    QString text_;
    Decimal number_;
    Date date_;

    // A dialog with the field under test and a plain field after it.
    gui::TGet* open(gui::Binding<gui::GetValue> value, const QString& picture)
    {
        dlg_ = new gui::TDialog("Teste", 300, 100);
        auto* get = new gui::TGet(dlg_, "OTESTE", std::move(value), picture);
        get->setGeometry(5, 5, 150, 22);
        auto* after = new gui::TGet(dlg_, "ONEXT", gui::bindGet(next_));
        after->setGeometry(5, 40, 150, 22);
        dlg_->show();
        if (!QTest::qWaitForWindowActive(dlg_))
            return nullptr;
        get->setFocus(Qt::OtherFocusReason);
        return get;
    }

    void leave(gui::TGet* get) { QTest::keyClick(get, Qt::Key_Tab); }

private slots:
    void cleanup()
    {
        delete dlg_;
        dlg_ = nullptr;
        gui::setConfirm(true);
    }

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

    void texts_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("postcode keeps bare digits") << "@R 99999-999" << "        " << "12345678" << "12345678" << "12345-678";
        QTest::newRow("postcode refuses letters") << "@R 99999-999" << "        " << "1a2" << "12      " << "12   -   ";
        QTest::newRow("tax number") << "@R 99.999.999/9999-99" << QString(14, ' ') << "12345678000190"
                                    << "12345678000190" << "12.345.678/0001-90";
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

    void nonAsciiLetterTurnsCapital()
    {
        text_ = "   ";
        gui::TGet* get = open(gui::bindGet(text_), "@!");
        QVERIFY(get);
        QKeyEvent c(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("ç"));
        QApplication::sendEvent(get, &c);
        QCOMPARE(text_, QString::fromUtf8("Ç  "));
    }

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

    void enterMovesOn()
    {
        text_ = "   ";
        gui::TGet* get = open(gui::bindGet(text_), "999");
        QVERIFY(get);
        QTest::keyClick(get, Qt::Key_Return);
        QVERIFY(!get->hasFocus());
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("ONEXT"));
    }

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
