// The dialog of the backups and restores: the picker fills the path field,
// "&Ok" hands the path on with LSAVE set, Esc hands nothing on.
#include "backup/copia_dialog.h"
#include "platform/gui/boxscript.h"
#include "platform/gui/btnbmp.h"
#include "session/sessao.h"
#include "support/dialog_driver.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

namespace vz::backup {

class TstCopiaDialog : public QObject {
    Q_OBJECT

private:
    static CopyDialogTexts texts()
    {
        return {"Copiar da Empresa Atual", "Indique o Local da Copia", "Diretorio", pickBackupFolder};
    }

private slots:
    void pickerFillsTheFieldAndOkHandsThePathOn()
    {
        gui::BoxScript boxes;
        boxes.ok("/mnt/copias");
        test::DialogDriver driver;
        QString shownInField;
        driver.when("ODLGREL", [&](QWidget& dialog) {
            dialog.findChild<QAction*>("picker")->trigger();
            shownInField = dialog.findChild<QLineEdit*>("ODRIVE")->text().trimmed();
            QTest::mouseClick(dialog.findChild<gui::TSButton*>("&Ok"), Qt::LeftButton);
        });

        const std::optional<QString> path = askCopyPath(texts());

        QCOMPARE(shownInField, QString("/mnt/copias"));
        QCOMPARE(path, std::optional<QString>("/mnt/copias"));
        QVERIFY(shell::Sessao::LSAVE.get());
        QCOMPARE(boxes.shown().front().kind, gui::BoxKind::Folder);
        QCOMPARE(boxes.shown().front().title, QString("Indique a Pasta"));
    }

    void typedPathKeepsWhatWasTyped()
    {
        test::DialogDriver driver;
        driver.when("ODLGREL", [&](QWidget& dialog) {
            auto* field = dialog.findChild<QLineEdit*>("ODRIVE");
            field->setFocus();
            QTest::keyClicks(field, "/tmp/x");
            QTest::mouseClick(dialog.findChild<gui::TSButton*>("&Ok"), Qt::LeftButton);
        });
        QCOMPARE(askCopyPath(texts()), std::optional<QString>("/tmp/x"));
    }

    void escapeOrCancelaHandsNothingOn()
    {
        shell::Sessao::LSAVE.set(true);
        test::DialogDriver driver;
        driver.when("ODLGREL", [](QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
        QCOMPARE(askCopyPath(texts()), std::nullopt);
        QVERIFY(!shell::Sessao::LSAVE.get());

        driver.when("ODLGREL", [](QWidget& dialog) {
            QTest::mouseClick(dialog.findChild<gui::TSButton*>("&Cancela"), Qt::LeftButton);
        });
        QCOMPARE(askCopyPath(texts()), std::nullopt);
    }
};

} // namespace vz::backup

QTEST_MAIN(vz::backup::TstCopiaDialog)
#include "tst_copia_dialog.moc"
