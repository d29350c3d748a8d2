// The dialog of the backups and restores: the picker fills the path field and
// Tab reaches it, "&Ok" hands the path on with LSAVE set and refuses an empty
// field, Esc hands nothing on.
#include "backup/copia_dialog.h"
#include "platform/gui/boxscript.h"
#include "platform/gui/btnbmp.h"
#include "session/sessao.h"
#include "support/dialog_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace vz::backup {

class TstCopiaDialog : public QObject {
    Q_OBJECT

private:
    // The four texts of the copy dialog, with pickBackupFolder as the picker its button runs;
    // every test opens the same dialog.
    static CopyDialogTexts texts()
    {
        return {"Copiar da Empresa Atual", "Indique o Local da Copia", "Diretorio", pickBackupFolder};
    }

private slots:
    void pickerFillsTheFieldAndOkHandsThePathOn()
    {
        gui::BoxScript boxes;
        // The folder box is scripted to answer /mnt/copias, so clicking the picker fills the field
        // without a user.
        boxes.ok("/mnt/copias");
        test::DialogDriver driver;
        QString shownInField;
        // The lambda runs once the dialog named ODLGREL is shown and acts as the user.
        driver.when("ODLGREL", [&](QWidget& dialog) {
            dialog.findChild<QAbstractButton*>("picker")->click();
            shownInField = dialog.findChild<QLineEdit*>("ODRIVE")->text().trimmed();
            QTest::mouseClick(dialog.findChild<gui::TSButton*>("&Ok"), Qt::LeftButton);
        });

        const std::optional<QString> path = askCopyPath(texts());

        QCOMPARE(shownInField, QString("/mnt/copias"));
        QCOMPARE(path, std::optional<QString>("/mnt/copias"));
        // Ok sets the session flag LSAVE as well as returning the path.
        QVERIFY(session::Sessao::LSAVE.get());
        // The first recorded box is the folder picker with its title, proving the picker ran
        // before Ok.
        QCOMPARE(boxes.shown().front().kind, gui::BoxKind::Folder);
        QCOMPARE(boxes.shown().front().title, QString("Indique a Pasta"));
    }

    // By keyboard alone: Tab from the field reaches the picker, Enter runs
    // it, Tab and Enter press Ok.
    void pickerReachedByTab()
    {
        gui::BoxScript boxes;
        boxes.ok("/mnt/copias");
        test::DialogDriver driver;
        QStringList focus;
        // Gives the focused widget's name, or an empty string when nothing has focus.
        const auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
        driver.when("ODLGREL", [&](QWidget& dialog) {
            dialog.findChild<QLineEdit*>("ODRIVE")->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            focus << focused();
            // Enter on the picker runs it, and it fills the field from the scripted box.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            focus << focused();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Escape only if Ok left the dialog open, so a failing run still returns from
            // askCopyPath.
            if (dialog.isVisible())
                QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        const std::optional<QString> path = askCopyPath(texts());
        QCOMPARE(focus, (QStringList{"picker", "&Ok"}));
        QCOMPARE(path, std::optional<QString>("/mnt/copias"));
    }

    // An empty folder is refused like any field that must be filled: Ok
    // leaves the focus in it, whether pressed from the field or the picker.
    void emptyFieldRefused()
    {
        gui::BoxScript boxes;
        test::DialogDriver driver;
        // Visibility and focus are sampled after each press of Ok.
        QList<bool> openAfterOk;
        QStringList focusAfterOk;
        driver.when("ODLGREL", [&](QWidget& dialog) {
            auto* field = dialog.findChild<QLineEdit*>("ODRIVE");
            auto* ok = dialog.findChild<gui::TSButton*>("&Ok");
            field->setFocus();
            QTest::mouseClick(ok, Qt::LeftButton);
            openAfterOk << dialog.isVisible();
            focusAfterOk << QApplication::focusWidget()->objectName();
            QTest::keyClick(field, Qt::Key_Tab); // to the picker, without the check
            focusAfterOk << QApplication::focusWidget()->objectName();
            // Ok clicked while the picker has focus still sends the focus back to the empty field.
            ok->click();
            openAfterOk << dialog.isVisible();
            focusAfterOk << QApplication::focusWidget()->objectName();
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QCOMPARE(askCopyPath(texts()), std::nullopt);
        QCOMPARE(openAfterOk, (QList<bool>{true, true}));
        QCOMPARE(focusAfterOk, (QStringList{"ODRIVE", "picker", "ODRIVE"}));
        // The refusal shows no message box; only the focus moves.
        QVERIFY(boxes.shown().empty());
    }

    void typedPathKeepsWhatWasTyped()
    {
        test::DialogDriver driver;
        driver.when("ODLGREL", [&](QWidget& dialog) {
            auto* field = dialog.findChild<QLineEdit*>("ODRIVE");
            field->setFocus();
            // keyClicks types into the empty field one character at a time.
            QTest::keyClicks(field, "/tmp/x");
            QTest::mouseClick(dialog.findChild<gui::TSButton*>("&Ok"), Qt::LeftButton);
        });
        QCOMPARE(askCopyPath(texts()), std::optional<QString>("/tmp/x"));
    }

    void escapeOrCancelaHandsNothingOn()
    {
        // LSAVE starts set, so the test can show that Escape clears it.
        session::Sessao::LSAVE.set(true);
        test::DialogDriver driver;
        driver.when("ODLGREL", [](QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
        QCOMPARE(askCopyPath(texts()), std::nullopt);
        QVERIFY(!session::Sessao::LSAVE.get());

        driver.when("ODLGREL", [](QWidget& dialog) {
            QTest::mouseClick(dialog.findChild<gui::TSButton*>("&Cancela"), Qt::LeftButton);
        });
        QCOMPARE(askCopyPath(texts()), std::nullopt);
    }
};

} // namespace vz::backup

// QTEST_MAIN builds the QApplication and runs each private slot as a test.
QTEST_MAIN(vz::backup::TstCopiaDialog)
#include "tst_copia_dialog.moc"
