// The crash dialog's texts against this platform's font metrics: each shows
// whole, the long ones wrapped; "Open File " without a program to open the
// log tells the operator where it is.
#include "crash/crash_dialog.h"

#include "platform/gui/boxscript.h"
#include "support/dialog_driver.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace vz;

namespace {

// Why the label does not show its text whole; empty when it does. Measured
// with Qt's own metrics, rows wrapped at blanks as a word-wrapped label does.
QString cut(const QLabel& label)
{
    // Without word wrap, the text is cut when its single-row advance is wider than the contents
    // rect, or one row is taller than it.
    const QFontMetrics metrics(label.font());
    const QRect room = label.contentsRect();
    const QString text = label.text();
    if (!label.wordWrap()) {
        if (metrics.horizontalAdvance(text) > room.width() || metrics.height() > room.height())
            return QStringLiteral("one row, cut: ") + text;
        return {};
    }
    // The 100000 height leaves only the width to limit wrapping. A result wider than the room (a
    // word longer than a row) or taller than it means the text is cut, reported for example as
    // "needs 300x60 in 300x40: " followed by the text.
    const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
    if (needed.width() > room.width() || needed.height() > room.height())
        return QStringLiteral("needs %1x%2 in %3x%4: ")
                   .arg(needed.width())
                   .arg(needed.height())
                   .arg(room.width())
                   .arg(room.height())
               + text;
    return {};
}

// cuts holds one reason per badly shown text; an empty list means everything fits. texts holds
// every label's text, and height the dialog's height.
struct Shown {
    QStringList cuts;
    QStringList texts;
    int height = 0;
};

// Shows the dialog, looks at every text in it, then leaves it by "&Sair".
Shown show(const QString& errorLine, const QString& logName)
{
    Shown shown;
    test::DialogDriver driver;
    // The handler runs once the window with the crash dialog title is up, before showCrashDialog
    // returns.
    driver.when(crash::kCrashDialogTitle, [&shown](QWidget& dialog) {
        shown.height = dialog.height();
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            shown.texts << label->text();
            if (const QString why = cut(*label); !why.isEmpty())
                shown.cuts << why;
            // Label geometry is relative to the dialog, so it is compared against the dialog's own
            // rect.
            if (!dialog.rect().contains(label->geometry()))
                shown.cuts << QStringLiteral("outside the dialog: ") + label->text();
        }
        for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
            // The '&' only marks the mnemonic and is not drawn, so it is removed before the width
            // is measured.
            if (QFontMetrics(button->font()).horizontalAdvance(button->text().remove(u'&')) > button->width())
                shown.cuts << QStringLiteral("button: ") + button->text();
            if (!dialog.rect().contains(button->geometry()))
                shown.cuts << QStringLiteral("button outside the dialog: ") + button->text();
        }
        // Clicking "&Sair" closes the dialog and lets showCrashDialog return.
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("&Sair")), Qt::LeftButton);
    });
    crash::showCrashDialog(errorLine, logName, {QStringLiteral("   CHAMADA DE vz::shell::runFeature(42)")});
    return shown;
}

} // namespace

class TestCrashDialog : public QObject {
    Q_OBJECT

private slots:
    void everyTextShowsWhole()
    {
        const test::ScopedEnv email("VAZEZAR_SUPPORT_EMAIL", QByteArray("atendimento@suporte.vazezar.example"));
        const test::ScopedEnv phone("VAZEZAR_SUPPORT_PHONE", QByteArray("(11) 5555-0100 ramal 2030 ou (11) 5555-0101"));
        const QString longLine = QStringLiteral(
            "Erro vz::table::TableError/???  o arquivo de lancamentos da empresa nao pode ser lido porque outra "
            "estacao o mantem aberto com exclusividade: LIVCAIXA.DBF");
        // Each pass shows the dialog once: with no log name it must show kNoFreeCrashLog,
        // otherwise "Arquivo Gerado " followed by the name.
        for (const QString& logName : {QString(), QStringLiteral("Err_0001.Log")}) {
            const Shown shown = show(longLine, logName);
            QVERIFY2(shown.cuts.isEmpty(), qPrintable(shown.cuts.join(u'\n')));
            QVERIFY(shown.texts.contains(QStringLiteral("   Descricao: ") + longLine));
            QVERIFY(shown.texts.contains(logName.isEmpty() ? crash::kNoFreeCrashLog
                                                           : QStringLiteral("Arquivo Gerado ") + logName));
        }
    }

    // A path longer than a row is broken inside it rather than cut.
    void aWordLongerThanARowIsBrokenInside()
    {
        // The path has no blanks, so wrapping at blanks alone could never fit it into a row.
        const QString path = QStringLiteral("/home/operador/DUDUD/EMP01/SUBPASTA-MUITO-COMPRIDA/LIVCAIXA.CDX");
        const QString line = QStringLiteral("Erro vz::table::TableError/???  pagina danificada: ") + path;
        test::DialogDriver driver;
        int rows = 0;
        int needed = 0;
        int height = 0;
        driver.when(crash::kCrashDialogTitle, [&](QWidget& dialog) {
            for (const QLabel* label : dialog.findChildren<QLabel*>()) {
                if (!label->text().endsWith(path))
                    continue;
                // Broken anywhere, the fewest rows the text can take in its width.
                const QFontMetrics metrics(label->font());
                // Wrapping anywhere gives the fewest rows. rows is needed divided by lineSpacing:
                // for example, 60 pixels at 20 each gives 3. More than one row proves the path
                // really had to be broken, and the label must be at least that tall.
                needed = metrics.boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWrapAnywhere, label->text())
                             .height();
                rows = needed / metrics.lineSpacing();
                height = label->height();
            }
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("&Sair")), Qt::LeftButton);
        });
        crash::showCrashDialog(line, QStringLiteral("Err_0001.Log"), {});
        QVERIFY(rows > 1);
        QVERIFY2(height >= needed, qPrintable(QStringLiteral("%1 high for %2").arg(height).arg(needed)));
    }

    // An error line of thousands of characters scrolls: the dialog stays on
    // the screen with "&Sair" in it, and the whole line can be read.
    void aVeryLongErrorLineScrollsWithinTheScreen()
    {
        QString line = QStringLiteral("Erro std::runtime_error/???  ");
        // Numbered words are appended until the line reaches 23000 characters.
        for (int i = 0; line.size() < 23000; ++i)
            line += QStringLiteral("palavra%1 ").arg(i);
        // availableGeometry leaves out the screen areas the desktop reserves. The dialog's
        // frameGeometry, window frame included, must fit in this height.
        const int room = QGuiApplication::primaryScreen()->availableGeometry().height();
        int height = 0;
        bool leaveInside = false;
        bool wholeTextInScroller = false;
        bool scrolls = false;
        bool keysScroll = false;
        test::DialogDriver driver;
        driver.when(crash::kCrashDialogTitle, [&](QWidget& dialog) {
            height = dialog.frameGeometry().height();
            const QPushButton* leave = dialog.findChild<QPushButton*>(QStringLiteral("&Sair"));
            leaveInside = dialog.rect().contains(leave->geometry());
            for (QScrollArea* scroller : dialog.findChildren<QScrollArea*>()) {
                // Only the scroll area whose label ends with the whole error line is checked.
                const auto* text = qobject_cast<const QLabel*>(scroller->widget());
                if (!text || !text->text().endsWith(line))
                    continue;
                // A scroll bar maximum above zero means the text is taller than the visible part.
                scrolls = scroller->verticalScrollBar()->maximum() > 0;
                const QFontMetrics metrics(text->font());
                // The label must be tall enough for the whole line wrapped anywhere; the 10000000
                // bound keeps the measurement from being limited by height.
                wholeTextInScroller = text->height() >=
                    metrics.boundingRect(QRect(0, 0, text->width(), 10000000), Qt::TextWrapAnywhere, text->text()).height();
                // Tab reaches it, and Page Down scrolls it.
                for (int tabs = 0; tabs < 8 && QApplication::focusWidget() != scroller; ++tabs)
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_Tab);
                // Page Down is sent only if Tab reached the scroller; keysScroll is then true once
                // the view has left the top.
                if (QApplication::focusWidget() == scroller) {
                    QTest::keyClick(scroller, Qt::Key_PageDown);
                    keysScroll = scroller->verticalScrollBar()->value() > 0;
                }
            }
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("&Sair")), Qt::LeftButton);
        });
        crash::showCrashDialog(line, QStringLiteral("Err_0001.Log"), {});
        QVERIFY2(height > 0 && height <= room, qPrintable(QStringLiteral("%1 high on a screen of %2").arg(height).arg(room)));
        QVERIFY(leaveInside);
        QVERIFY(scrolls);
        QVERIFY(wholeTextInScroller);
        QVERIFY(keysScroll);
    }

    void openFileWithoutAnOpenerTellsWhereTheLogIs()
    {
        // An empty Err_0003.Log is created in a temporary working folder, so the dialog has a real
        // file to offer.
        test::TempFolder folder;
        test::ScopedWorkingFolder inFolder(folder.path());
        QFile log(QStringLiteral("Err_0003.Log"));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.close();
        // No program on the way that could open it.
        const test::ScopedEnv path("PATH", QByteArray(folder.path().string().c_str()));
        const test::ScopedEnv browser("BROWSER", std::nullopt);
        gui::BoxScript boxes;
        test::DialogDriver driver;
        driver.when(crash::kCrashDialogTitle, [](QWidget& dialog) {
            // The button's text carries a trailing blank, and findChild matches it exactly.
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Open File ")), Qt::LeftButton);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("&Sair")), Qt::LeftButton);
        });
        crash::showCrashDialog(QStringLiteral("Erro std::runtime_error/???  falha"), QStringLiteral("Err_0003.Log"), {});
        // The message must give the log's absolute path, written with the platform's native
        // separators.
        const QString where = QDir::toNativeSeparators(QDir::current().absoluteFilePath(QStringLiteral("Err_0003.Log")));
        QCOMPARE(boxes.shown().size(), std::size_t{1});
        QCOMPARE(boxes.shown().front().kind, gui::BoxKind::Info);
        // Exactly one Info box, whose text is kCrashLogNotOpened filled with that path.
        QCOMPARE(boxes.shown().front().text, crash::kCrashLogNotOpened.arg(where));
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test. The .moc include
// supplies the meta-object code for a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(TestCrashDialog)
#include "tst_crash_dialog.moc"
