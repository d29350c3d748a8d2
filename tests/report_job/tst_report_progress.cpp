// The report's progress box: open without blocking, hourglass, ended by the
// report; its meter moves while the drawn pages are laid out, the program's
// events handled meanwhile.
#include "report_job/report_progress.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace vz;

class TestReportProgress : public QObject {
    Q_OBJECT

private slots:
    void boxStaysOpenWithoutBlockingUntilTheReportEndsIt()
    {
        QVERIFY(report_job::ODLGPREV() == nullptr);
        report_job::GERAPREV(); // returns at once: the box is not modal
        QPointer<QDialog> box = report_job::ODLGPREV();
        QVERIFY(!box.isNull());
        QVERIFY(box->isVisible());
        QVERIFY(!box->isModal());
        QCOMPARE(box->windowTitle(), QStringLiteral("Gerando Previsão..."));
        QCOMPARE(box->size(), QSize(358, 130));
        QStringList texts;
        for (QLabel* label : box->findChildren<QLabel*>())
            texts << label->text();
        QCOMPARE(texts, QStringList{QStringLiteral("Gerando Previsão do Relatório...")});
        const auto buttons = box->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons[0]->text(), QStringLiteral("Aguarde..."));
        QTest::mouseClick(buttons[0], Qt::LeftButton); // does nothing
        QVERIFY(box->isVisible());
        QVERIFY(QApplication::overrideCursor() != nullptr);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

        report_job::endProgressBox();
        QVERIFY(report_job::ODLGPREV() == nullptr);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QTRY_VERIFY(box.isNull()); // closed and released
    }

    void meterMovesWhileThePagesAreLaidOut()
    {
        report_job::GERAPREV();
        auto* meter = report_job::ODLGPREV()->findChild<QProgressBar*>(QStringLiteral("OMETPREV"));
        QVERIFY(meter);
        QVERIFY(meter->isVisible());
        bool answered = false;
        QTimer::singleShot(0, [&] { answered = true; });
        report_job::previewProgress(32, 2107);
        QCOMPARE(meter->maximum(), 2107);
        QCOMPARE(meter->value(), 32);
        QVERIFY(answered); // the program's events go on meanwhile
        report_job::endProgressBox();
    }
};

QTEST_MAIN(TestReportProgress)
#include "tst_report_progress.moc"
