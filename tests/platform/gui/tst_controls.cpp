// Controls and windows: combo box Enter, hover colours, radio group, closing
// check and start callback of dialogs, timers, F9, popup messages in the bar.
#include "platform/gui/bitmap.h"
#include "platform/gui/btnbmp.h"
#include "platform/gui/combobox.h"
#include "platform/gui/dialog.h"
#include "platform/gui/events.h"
#include "platform/gui/get.h"
#include "platform/gui/hotkey.h"
#include "platform/gui/menu.h"
#include "platform/gui/msgbar.h"
#include "platform/gui/radmenu.h"
#include "platform/gui/rbtn.h"
#include "platform/gui/ribbon.h"
#include "platform/gui/say.h"
#include "platform/gui/timer.h"
#include "platform/gui/window.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace vz;

// Each test builds its own dialog or window on the stack and checks one control or window feature
// through its bound variables and the keys or events it receives.
class TestControls : public QObject {
    Q_OBJECT

    QString tipo_;
    // A member, like tipo_, so the variable bound to the field stays alive for the whole dialog in
    // comboEnterMovesOn.
    QString after_ = "   ";

private slots:
    // Choosing with the arrow writes the new item to the bound variable at once, before Enter.
    // Enter then moves the focus to the next field. Changing the variable alone does not move the
    // combo until Refresh reads it back.
    void comboEnterMovesOn()
    {
        tipo_ = "Entrada";
        gui::TDialog dlg("Movimento", 300, 120);
        auto* combo = new gui::TComboBox(&dlg, "OTIPOMOV", gui::bindVar(tipo_), {"Entrada", QString::fromUtf8("Saída")});
        combo->setGeometry(5, 5, 100, 22);
        auto* next = new gui::TGet(&dlg, "OVALORMO", gui::bindGet(after_));
        next->setGeometry(5, 40, 100, 22);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        combo->setFocus();
        QCOMPARE(combo->currentText(), QString("Entrada"));
        QTest::keyClick(combo, Qt::Key_Down); // no typing: the arrow chooses
        QCOMPARE(tipo_, QString::fromUtf8("Saída"));
        QTest::keyClick(combo, Qt::Key_Return);
        QVERIFY(next->hasFocus());
        // Setting the variable back to the first item and calling Refresh must bring the index
        // back to 0.
        tipo_ = "Entrada";
        combo->Refresh();
        QCOMPARE(combo->currentIndex(), 0);
    }

    // An empty bound string matches no item, so the combo is expected to start with no current
    // item (-1) rather than the first one.
    void comboWithoutChoice()
    {
        QString uf;
        gui::TDialog dlg("Empresa", 300, 120);
        auto* combo = new gui::TComboBox(&dlg, "OUF", gui::bindVar(uf), {"PB", "PE"});
        QCOMPARE(combo->currentIndex(), -1);
    }

    // TSButton starts white with teal text and swaps the two colours while the mouse is over it.
    // TBtnBmp keeps its colour.
    void buttonSwapsColoursUnderTheMouse()
    {
        gui::TDialog dlg("Botões", 300, 120);
        auto* button = new gui::TSButton(&dlg, "&Ok", "nao-existe.bmp");
        button->setGeometry(5, 5, 80, 40);
        auto* plain = new gui::TBtnBmp(&dlg, "lupa", "nao-existe.bmp");
        plain->setGeometry(100, 5, 30, 30);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The caption, ampersand included, becomes the object name; lookups by caption such as
        // findChild("&Cancela") depend on that.
        QCOMPARE(button->objectName(), QString("&Ok"));
        QVERIFY(button->bitmap().isNull()); // a missing bitmap: caption alone
        QCOMPARE(button->backColour(), gui::kWhite);
        QCOMPARE(button->textColour(), gui::kTeal);
        // Enter and leave events are sent straight to the widget, so the result does not depend on
        // where the real pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(button, &enter);
        QCOMPARE(button->backColour(), gui::kTeal);
        QCOMPARE(button->textColour(), gui::kWhite);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        QCOMPARE(button->backColour(), gui::kWhite);
        const gui::Colour before = plain->backColour();
        QApplication::sendEvent(plain, &enter);
        QCOMPARE(plain->backColour(), before); // only the feature dialogs' button swaps
    }

    // Items are numbered from 1: a bound value of 1 checks item(1), and clicking item(2) writes 2
    // back to the variable.
    void radioGroupBinding()
    {
        int norden = 1;
        gui::TDialog dlg("Relatorios", 250, 100);
        auto* radio = new gui::TRadMenu(&dlg, "ORADIO", gui::bindVar(norden),
                                        {QString::fromUtf8("1. Listagem Confêrencia"), "2. Listagem Oficial"});
        QVERIFY(radio->item(1)->isChecked());
        radio->item(2)->click();
        QCOMPARE(norden, 2);
        norden = 1;
        radio->Refresh();
        QVERIFY(radio->item(1)->isChecked());
    }

    // The getter's value is shown when the label is built and is read again only by Refresh, so
    // changing the variable alone leaves the old text.
    void sayRefreshReadsItsGetter()
    {
        QString name = "EMPRESA";
        gui::TSay say(nullptr, "ORASOEMP", [&] { return name; });
        QCOMPARE(say.text(), QString("EMPRESA"));
        name = "OUTRA";
        QCOMPARE(say.text(), QString("EMPRESA"));
        say.Refresh();
        QCOMPARE(say.text(), QString("OUTRA"));
    }

    // The single shot runs once Activate's event loop is running. The start callback has already
    // run by then. Each End asks the closing check exactly once: the first ask (1) refuses, the
    // second (2) allows, and Activate reports true.
    void dialogClosingCheckAndStart()
    {
        gui::TDialog dlg("Teste", 200, 100);
        int asked = 0;
        bool started = false;
        QTimer::singleShot(0, &dlg, [&] {
            QVERIFY(!dlg.End()); // refused by the check
            QVERIFY(dlg.isVisible());
            QVERIFY(dlg.End());  // allowed on the second ask
        });
        const bool ok = dlg.Activate([&] { started = true; },
                                     [&] {
                                         ++asked;
                                         return asked > 1;
                                     });
        QVERIFY(ok);
        QVERIFY(started);
        QCOMPARE(asked, 2);
    }

    // Escape ends the dialog without Ok, so Activate returns false.
    void escapeEndsWithoutOk()
    {
        gui::TDialog dlg("Teste", 200, 100);
        QTimer::singleShot(0, &dlg, [&] { QTest::keyClick(&dlg, Qt::Key_Escape); });
        QVERIFY(!dlg.Activate());
    }

    // The true argument makes the first timer fire once. The second timer repeats until its own
    // action calls End on the third run. After the wait, the counts 1 and 3 show that neither
    // fired again.
    void timers()
    {
        QObject owner;
        int once = 0, repeated = 0;
        auto* shot = new gui::TTimer(5, [&] { ++once; }, &owner, true);
        shot->Activate();
        // Declared before it is built so the action can capture it by reference and reach End once
        // the pointer is assigned.
        gui::TTimer* every = nullptr;
        every = new gui::TTimer(5, [&] {
            if (++repeated == 3)
                every->End();
        }, &owner);
        every->Activate();
        gui::SYSWAIT(0.1);
        QCOMPARE(once, 1);
        QCOMPARE(repeated, 3);
    }

    // setF9Action installs one global action that F9 fires from a focused field. An empty function
    // removes it, so the second F9 does nothing.
    void f9RunsItsActionFromAnyWindow()
    {
        int calls = 0;
        gui::setF9Action([&] { ++calls; });
        QString v = "   ";
        gui::TDialog dlg("Teste", 200, 100);
        auto* get = new gui::TGet(&dlg, "OGET", gui::bindGet(v));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        get->setFocus();
        QTest::keyClick(get, Qt::Key_F9);
        QCOMPARE(calls, 1);
        // Clearing the action also keeps later tests from firing a lambda that refers to this
        // test's local counter.
        gui::setF9Action({});
        QTest::keyClick(get, Qt::Key_F9);
        QCOMPARE(calls, 1);
    }

    // The message bar shows its default text. While a popup item is highlighted, the bar shows
    // that item's second text. Once the menu hides, the bar goes back to the default.
    void popupItemShowsItsMessage()
    {
        gui::TWindow window("Caixa", gui::brickBrush());
        auto* ribbon = window.setRibbon(new gui::TRibbonBar(&window, {"Administrativo", "Apoio"}));
        auto* bar = window.setMsgBar(new gui::TMsgBar(&window, "www.exemplo"));
        bar->AddItem("2.2016", 60, gui::NRGB(128, 0, 0));
        gui::TRibbonGroup* group = ribbon->AddGroup(1, "Processamento", 230);
        bool ran = false;
        gui::TRBtn* button = group->AddButton(16, 5, "Copia de Segurança", "copiasegu.bmp");
        auto* menu = new gui::TMenu(button);
        QAction* item = menu->AddItem("Copiar &Atual", "Copia Todas Empresas", [&] { ran = true; });
        button->setPopup(menu);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(bar->message(), QString("www.exemplo"));
        button->click();
        QTRY_VERIFY(menu->isVisible());
        // setActiveAction highlights the item as hovering would, without moving the pointer.
        menu->setActiveAction(item); // highlighted
        QCOMPARE(bar->message(), QString("Copia Todas Empresas"));
        item->trigger();
        menu->hide();
        QVERIFY(ran);
        QCOMPARE(bar->message(), QString("www.exemplo"));
        QVERIFY(window.findChild<gui::TMsgItem*>("2.2016"));
        QVERIFY(window.findChild<gui::TRBtn*>(QString::fromUtf8("Copia de Segurança")));
    }

    // The first End is refused because the check returns false on its first ask. The second End
    // closes the window and ends Activate, with the check asked exactly twice.
    void windowClosingCheck()
    {
        gui::TWindow window("Caixa", gui::brickBrush());
        int asked = 0;
        QTimer::singleShot(0, &window, [&] {
            window.End(); // refused
            QVERIFY(window.isVisible());
            window.End();
        });
        window.Activate(false, [&] { return ++asked > 1; });
        QCOMPARE(asked, 2);
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
