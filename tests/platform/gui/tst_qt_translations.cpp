// Qt's own texts in Brazilian Portuguese once the catalogue is loaded: the
// standard buttons of a question (the register lists' order, the exit) and
// of a dialog.
#include "platform/gui/qt_translations.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

class TestQtTranslations : public QObject {
    Q_OBJECT

private slots:
    void standardButtonsSpeakPortuguese()
    {
        QVERIFY(vz::gui::loadQtTranslations());
        QMessageBox question(QMessageBox::Question, QStringLiteral("Ordem"), QStringLiteral("?"),
                             QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(question.button(QMessageBox::Yes)->text(), QStringLiteral("&Sim"));
        QCOMPARE(question.button(QMessageBox::No)->text(), QString::fromUtf8("&Não"));
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    }
};

QTEST_MAIN(TestQtTranslations)
#include "tst_qt_translations.moc"
