// The preview window driven by keys, buttons and menus: page moves at their
// limits, zoom, the key table, the page label, closing (the three files
// erased) and the failures that keep the preview from opening.
#include "platform/gui/boxscript.h"
#include "platform/gui/window.h"
#include "platform/os/sound.h"
#include "platform/table/engine.h"
#include "preview/fget.h"
#include "preview/preview_options.h"
#include "preview/text_preview.h"
#include "preview/text_preview_window.h"
#include "preview_helper.h"
#include "support/dialog_controls.h"
#include "support/dialog_driver.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>

using namespace vz;
using preview::TTxtPreview;

namespace {

// Drives a text report preview through simulated keys, clicks and menus, and through its public
// calls. Each test writes a report into a test::PreviewPlace and opens it, either with
// TTxtPreview::New plus Activate or through the modal and non-modal TXTPREVIEW calls. It then
// checks the page number, the page label, the enabled buttons, the zoom flag, the beeps recorded
// by os::sound::Recorder and the files left on disk. Message boxes are captured by gui::BoxScript
// and windows or menus are answered by test::DialogDriver callbacks keyed on object name, so those
// helpers are created before the call that shows them. cleanup undoes options that some tests
// change.
const QString kReport = QStringLiteral("Relatorio Tela ABCDE.txt");

// A preview that is not modal: Activate shows it and returns at once.
std::unique_ptr<TTxtPreview> openPreview(test::PreviewPlace& place, const QByteArray& bytes)
{
    // The report is written before New reads it; New returns null when it refuses to open, and
    // Activate is then skipped so the caller can QVERIFY the pointer.
    place.writeReport(bytes, kReport);
    // The false third argument gives the non-modal mode the comment above describes, so Activate
    // returns while the preview stays open.
    auto preview = TTxtPreview::New(kReport, nullptr, false, QStringLiteral("Livro"));
    if (preview)
        preview->Activate();
    return preview;
}

// The label is found by its object name OPAGE and reads "Página current / total", as the tests
// compare it.
QString label(const TTxtPreview& preview) { return preview.bar()->findChild<QLabel*>("OPAGE")->text(); }

// Enabled state of Top, Previous, Next and Bottom.
std::vector<bool> pageButtons(const TTxtPreview& preview)
{
    std::vector<bool> enabled;
    for (const char* name : {"Top", "Previous", "Next", "Bottom"})
        enabled.push_back(preview.bar()->findChild<QToolButton*>(name)->isEnabled());
    return enabled;
}

bool exists(const QString& file) { return std::filesystem::exists(file.toStdString()); }

} // namespace

class TestTxtPreview : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test function; SETMTXTPREVIEW gets explicit values so the options changed in
    // theWindowLimitStopsTheNextPreview and theWindowMenuIsBuiltOnlyWithItsOption do not carry
    // into later tests.
    void cleanup()
    {
        table::closeAll();
        preview::SETMTXTPREVIEW(true, 5, 2, false, true);
    }

    // On page 1 of a three-page report, Top and Previous start disabled while Next and Bottom are
    // enabled, zoom is off and the view holds page 1's text.
    void pageMovesStopAtTheirLimitsWithABeep()
    {
        test::PreviewPlace place;
        os::sound::Recorder sounds;
        auto preview = openPreview(place, test::reportText(3));
        QVERIFY(preview);
        QCOMPARE(label(*preview), QStringLiteral("Página 1 / 3"));
        QCOMPARE(pageButtons(*preview), (std::vector<bool>{false, false, true, true}));
        QVERIFY(!preview->zoomed());
        QVERIFY(preview->view()->toPlainText().contains(QStringLiteral("pagina 1")));

        // A key, the page expected after it and the running total of beeps.
        struct Step {
            Qt::Key key;
            int page;
            int beeps;
        };
        // PageUp and Home on page 1 cannot move, so each beeps (1, 2). Two PageDowns reach page 3
        // silently, and a further PageDown and End at page 3 beep (3, 4). PageUp goes to 2, then
        // End to 3 and Home to 1, each without a beep since each of them moves.
        const Step steps[] = {
            {Qt::Key_PageUp, 1, 1},   {Qt::Key_Home, 1, 2},     {Qt::Key_PageDown, 2, 2}, {Qt::Key_PageDown, 3, 2},
            {Qt::Key_PageDown, 3, 3}, {Qt::Key_End, 3, 4},      {Qt::Key_PageUp, 2, 4},   {Qt::Key_End, 3, 4},
            {Qt::Key_Home, 1, 4},
        };
        for (const Step& step : steps) {
            QTest::keyClick(preview->view(), step.key);
            QCOMPARE(preview->page(), step.page);
            QCOMPARE(sounds.beeps(), step.beeps);
            QCOMPARE(label(*preview), QStringLiteral("Página %1 / 3").arg(step.page));
        }
        // One PageDown from page 1 lands in the middle, where all four buttons are enabled; End
        // then disables Next and Bottom.
        QTest::keyClick(preview->view(), Qt::Key_PageDown);
        QCOMPARE(pageButtons(*preview), (std::vector<bool>{true, true, true, true}));
        QVERIFY(preview->view()->toPlainText().contains(QStringLiteral("pagina 2")));
        QTest::keyClick(preview->view(), Qt::Key_End);
        QCOMPARE(pageButtons(*preview), (std::vector<bool>{true, true, false, false}));
        // The page table stands on the page shown.
        QCOMPARE(preview->pageTable().area->recNo(), 3u);

        // The tool buttons make the same moves as the keys: Top returns to page 1 and Next goes on
        // to 2.
        preview->bar()->findChild<QToolButton*>("Top")->click();
        QCOMPARE(preview->page(), 1);
        preview->bar()->findChild<QToolButton*>("Next")->click();
        QCOMPARE(preview->page(), 2);
    }

    void condensedPagesOpenZoomedAndTheKeysOnlyScroll()
    {
        test::PreviewPlace place;
        os::sound::Recorder sounds;
        // reportText(3, 5, true) builds three pages whose text makes the preview start zoomed, as
        // the next check expects.
        auto preview = openPreview(place, test::reportText(3, 5, true));
        QVERIFY(preview);
        QVERIFY(preview->zoomed());
        // textFormat holds one byte sequence while zoomed and another after unzoom; the tests
        // check for these exact bytes.
        QVERIFY(preview->textFormat().contains("\x0f" "4\x05"));
        // With zoom on the page keys move within the view only.
        for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_End, Qt::Key_PageUp, Qt::Key_Home})
            QTest::keyClick(preview->view(), key);
        // None of the four keys changed the page or beeped, although End and PageUp beep at a
        // limit when zoom is off.
        QCOMPARE(preview->page(), 1);
        QCOMPARE(sounds.beeps(), 0);

        QTest::keyClick(preview->view(), Qt::Key_Z); // without Ctrl: nothing
        QVERIFY(preview->zoomed());
        // Ctrl+Z toggles the zoom off, and the format swaps its sequence for the unzoomed one,
        // with neither of the other two left.
        QTest::keyClick(preview->view(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!preview->zoomed());
        QVERIFY(preview->textFormat().contains("\x0f" "2\x05"));
        QVERIFY(!preview->textFormat().contains("\x0f" "4\x05"));
        QVERIFY(!preview->textFormat().contains("\x0f" "3\x05"));

        // Each page sets the zoom again from its own text.
        QTest::keyClick(preview->view(), Qt::Key_PageDown);
        // Moving to page 2 turned zoom back on, because that page's own text asks for it again.
        QCOMPARE(preview->page(), 2);
        QVERIFY(preview->zoomed());

        // A double click zooms too.
        QTest::mouseDClick(preview->view()->viewport(), Qt::LeftButton);
        // The double click toggles zoom off, like Ctrl+Z.
        QVERIFY(!preview->zoomed());
    }

    // A text with no page end yields zero pages: the label reads 1 / 0, all four buttons are
    // disabled and the view is empty.
    void aReportWithoutPageEndsHasNoPage()
    {
        test::PreviewPlace place;
        os::sound::Recorder sounds;
        auto preview = openPreview(place, "linha sem fim de pagina\r\n");
        QVERIFY(preview);
        QCOMPARE(label(*preview), QStringLiteral("Página 1 / 0"));
        QCOMPARE(pageButtons(*preview), (std::vector<bool>{false, false, false, false}));
        QVERIFY(preview->view()->toPlainText().isEmpty());
        QTest::keyClick(preview->view(), Qt::Key_PageDown);
        QTest::keyClick(preview->view(), Qt::Key_End);
        QCOMPARE(preview->page(), 1);
        // Both moves fail and beep once each, so there are two beeps and the page stays 1.
        QCOMPARE(sounds.beeps(), 2);
    }

    // Escape ends the preview. It deletes the report and the page table's dbf and memo files,
    // which live in the place's temporary folder. The open count returns to 0 and work area TXTP
    // no longer exists.
    void escapeClosesAndErasesTheThreeFiles()
    {
        test::PreviewPlace place;
        auto preview = openPreview(place, test::reportText(2));
        QVERIFY(preview);
        // The paths are read while the preview is open so their removal can be checked after
        // Escape.
        const QString dbf = preview->pageTable().dbfFile;
        const QString memo = preview->pageTable().memoFile;
        QVERIFY(exists(dbf) && exists(memo));
        QVERIFY(dbf.startsWith(QString::fromStdString(place.temporary().string())));
        QCOMPARE(preview::openPreviews(), 1);
        // Opening the preview makes its page table the current work area.
        QVERIFY(table::current() == preview->pageTable().area);

        QTest::keyClick(preview->view(), Qt::Key_Escape);
        QVERIFY(preview->exited());
        QVERIFY(!preview->window()->isVisible());
        QVERIFY(!exists(dbf));
        QVERIFY(!exists(memo));
        QVERIFY(!std::filesystem::exists(place.working() / kReport.toStdString()));
        QVERIFY(place.temporaryFiles().empty());
        QCOMPARE(preview::openPreviews(), 0);
        QVERIFY(!table::area("TXTP"));
    }

    void theModalPreviewHidesTheMainWindow()
    {
        test::PreviewPlace place;
        gui::TWindow main(QStringLiteral("Vazezar Edura Duvav"), QBrush(Qt::white));
        main.resize(800, 600); // the preview takes the main window's place
        main.show();
        place.writeReport(test::reportText(2), kReport);
        bool mainHidden = false;
        int pageSeen = 0;
        test::DialogDriver driver;
        driver.when(QStringLiteral("OPREVIEW"), [&](QWidget& window) {
            // Sampled inside the callback, while the preview is up, when the main window is
            // expected to be hidden.
            mainHidden = !main.isVisible();
            auto* view = window.findChild<preview::TFGet*>();
            QTest::keyClick(view, Qt::Key_PageDown);
            // pageSeen becomes 2 only if the label shows the second of two pages after PageDown.
            pageSeen = window.findChild<QLabel*>("OPAGE")->text() == QStringLiteral("Página 2 / 2") ? 2 : 0;
            // Escape closes the preview, which lets the blocking TXTPREVIEW call return.
            QTest::keyClick(view, Qt::Key_Escape);
        });
        // Without a modal flag TXTPREVIEW blocks until the preview closes, so the preview is
        // driven from the callback registered for OPREVIEW above.
        preview::TXTPREVIEW(kReport, QStringLiteral("Livro"));
        // A pending count of 0 means the callback was consumed, so the preview window did appear.
        QCOMPARE(driver.pending(), std::size_t(0));
        QVERIFY(mainHidden);
        QCOMPARE(pageSeen, 2);
        // After the return the main window is shown again, and the report and temporary files are
        // gone.
        QVERIFY(main.isVisible());
        QVERIFY(!std::filesystem::exists(place.working() / kReport.toStdString()));
        QVERIFY(place.temporaryFiles().empty());
    }

    void aPreviewThatIsNotModalGoesOnceItsWindowHasClosed()
    {
        test::PreviewPlace place;
        place.writeReport(test::reportText(2), kReport);
        // With false as third argument TXTPREVIEW returns while its window is still shown; the
        // window is then found among the top-level widgets by its object name.
        preview::TXTPREVIEW(kReport, QStringLiteral("Livro"), false);
        // A QPointer turns null when the widget is deleted, which the final QTRY_VERIFY waits for.
        QPointer<QWidget> window;
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (shown->objectName() == QStringLiteral("OPREVIEW"))
                window = shown;
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(preview::openPreviews(), 1);
        // Closing the window alone cleans up as Escape does: the report is deleted, the temporary
        // folder is empty and the open count is 0.
        QVERIFY(window->close());
        QVERIFY(!std::filesystem::exists(place.working() / kReport.toStdString()));
        QVERIFY(place.temporaryFiles().empty());
        QCOMPARE(preview::openPreviews(), 0);
        QTRY_VERIFY(!window); // the preview, and its window with it, deleted
    }

    void aMissingResourceLibraryStops()
    {
        // The place is built without the resource library that the Stop box names. TXTPREVIEW
        // shows the box and returns without opening, so the report stays on disk and the main
        // window stays visible.
        test::PreviewPlace place(false);
        gui::TWindow main(QStringLiteral("Vazezar Edura Duvav"), QBrush(Qt::white));
        main.show();
        place.writeReport(test::reportText(1), kReport);
        // Created before the call so the box is captured.
        gui::BoxScript boxes;
        preview::TXTPREVIEW(kReport, QStringLiteral("Livro"));
        QCOMPARE(boxes.shown(), (std::vector<gui::ShownBox>{
                                    {gui::BoxKind::Stop,
                                     QStringLiteral(".\\DLL\\Prev32.dll não encontrado. Impossível continuar."),
                                     QStringLiteral("Erro de Impressão")}}));
        QVERIFY(std::filesystem::exists(place.working() / kReport.toStdString()));
        QVERIFY(main.isVisible());
        QVERIFY(place.temporaryFiles().empty());
    }

    void aFileThatIsNotABundleIsNoLibrary()
    {
        test::PreviewPlace place(false);
        // A file at the library's path that holds plain text is rejected too: New returns null
        // after one box with the same title.
        std::ofstream(place.working() / "DLL" / "Prev32.dll") << "placeholder";
        place.writeReport(test::reportText(1), kReport);
        gui::BoxScript boxes;
        QVERIFY(!TTxtPreview::New(kReport));
        QCOMPARE(boxes.shown().size(), std::size_t(1));
        QCOMPARE(boxes.shown()[0].title, QStringLiteral("Erro de Impressão"));
    }

    void theWindowLimitStopsTheNextPreview()
    {
        test::PreviewPlace place;
        // Setting the second option to 1 makes a second New, while the first preview is open, show
        // a Stop box and return null.
        preview::SETMTXTPREVIEW({}, 1);
        auto first = openPreview(place, test::reportText(1));
        QVERIFY(first);
        // Counted so the test can check that the refused preview created no temporary files.
        const auto filesOfFirst = place.temporaryFiles().size();
        place.writeReport(test::reportText(1), QStringLiteral("outro.txt"));
        gui::BoxScript boxes;
        QVERIFY(!TTxtPreview::New(QStringLiteral("outro.txt")));
        QCOMPARE(boxes.shown(), (std::vector<gui::ShownBox>{{gui::BoxKind::Stop,
                                                            QStringLiteral("Não se podem abrir mais janelas de previsão."),
                                                            QStringLiteral("Stop")}}));
        QCOMPARE(place.temporaryFiles().size(), filesOfFirst);
        // The refused report file is not deleted.
        QVERIFY(std::filesystem::exists(place.working() / "outro.txt"));
    }

    void anUnreadableFileIsReportedAndLeavesNothingBehind()
    {
        test::PreviewPlace place;
        gui::TWindow main(QStringLiteral("Vazezar Edura Duvav"), QBrush(Qt::white));
        main.show();
        // A directory standing in the report's place cannot be read as a file. TXTPREVIEW shows an
        // Info box naming it and leaves no temporary files and no open preview.
        std::filesystem::create_directory(place.working() / kReport.toStdString());
        gui::BoxScript boxes;
        preview::TXTPREVIEW(kReport, QStringLiteral("Livro"));
        QCOMPARE(boxes.shown(), (std::vector<gui::ShownBox>{
                                    {gui::BoxKind::Info,
                                     QStringLiteral("O Arquivo Relatorio Tela ABCDE.txt, não pode ser aberto."),
                                     QStringLiteral("Information")}}));
        QVERIFY(main.isVisible());
        QVERIFY(place.temporaryFiles().empty());
        QCOMPARE(preview::openPreviews(), 0);
    }

    void theMissingReportFileGivesAnEmptyPreviewAndGoes()
    {
        test::PreviewPlace place;
        // A report absent from disk still gives a preview with zero pages. New leaves a file under
        // the report's name in the working folder, and End deletes that file.
        auto preview = TTxtPreview::New(kReport, nullptr, false);
        QVERIFY(preview);
        QCOMPARE(preview->pageCount(), 0);
        QVERIFY(std::filesystem::exists(place.working() / kReport.toStdString()));
        preview->Activate();
        preview->End();
        QVERIFY(!std::filesystem::exists(place.working() / kReport.toStdString()));
    }

    void thePopupMenuFollowsThePage()
    {
        test::PreviewPlace place;
        auto preview = openPreview(place, test::reportText(3));
        QVERIFY(preview);
        std::vector<bool> enabled;
        test::DialogDriver driver;
        // MenuFGet shows the popup named OMENUFGET. On page 1 the callback records the enabled
        // states, with Top and Previous off, then picks Next.
        driver.when(QStringLiteral("OMENUFGET"), [&](QWidget& widget) {
            auto& menu = static_cast<QMenu&>(widget);
            for (const char* name : {"Top", "Previous", "Next", "Bottom", "Zoom", "Exit"})
                enabled.push_back(menu.findChild<QAction*>(name)->isEnabled());
            menu.setActiveAction(menu.findChild<QAction*>("Next"));
            // Return on the active action triggers Next, which moves to page 2 and updates the
            // tool buttons as any move does.
            QTest::keyClick(&menu, Qt::Key_Return);
        });
        preview->MenuFGet(preview->view()->mapToGlobal(QPoint(20, 20)));
        QCOMPARE(enabled, (std::vector<bool>{false, false, true, true, true, true}));
        QCOMPARE(preview->page(), 2);
        QCOMPARE(pageButtons(*preview), (std::vector<bool>{true, true, true, true}));
    }

    void theWindowMenuIsBuiltOnlyWithItsOption()
    {
        test::PreviewPlace place;
        auto plain = openPreview(place, test::reportText(2));
        QVERIFY(plain && !plain->windowMenu());
        // Released before the option changes, so the two previews are never open together.
        plain.reset();

        // The window menu is built only when the fourth option is true. It is not visible, and
        // Zoom is enabled while UnZoom is disabled because the page is not zoomed.
        preview::SETMTXTPREVIEW({}, {}, {}, true);
        auto withMenu = openPreview(place, test::reportText(2));
        QVERIFY(withMenu && withMenu->windowMenu());
        QMenuBar* menu = withMenu->windowMenu();
        QVERIFY(!menu->isVisible());
        QVERIFY(menu->findChild<QAction*>("Zoom")->isEnabled());
        QVERIFY(!menu->findChild<QAction*>("UnZoom")->isEnabled());
        // Triggering a menu action moves the page directly: Bottom goes to the last of two pages.
        menu->findChild<QAction*>("Bottom")->trigger();
        QCOMPARE(withMenu->page(), 2);
    }

    void everyPrintTriggerOpensThePrintDialog()
    {
        test::PreviewPlace place;
        auto preview = openPreview(place, test::reportText(3));
        QVERIFY(preview);
        QTest::keyClick(preview->view(), Qt::Key_PageDown);
        int dialogs = 0;
        // Each of Ctrl+P, Ctrl+I, the Printer button and the popup's Printer item opens the dialog
        // named Print, which this callback counts and cancels.
        const auto cancelDialog = [&dialogs](QWidget& dialog) {
            ++dialogs;
            test::press(dialog, QStringLiteral("&Cancelar"));
        };
        test::DialogDriver driver;
        // Three callbacks are queued for the next three dialogs; the popup's pair is queued later,
        // after the plain P press is shown to open nothing.
        for (int i = 0; i < 3; ++i)
            driver.when(QStringLiteral("Print"), cancelDialog);
        QTest::keyClick(preview->view(), Qt::Key_P); // without Ctrl: nothing
        QCOMPARE(dialogs, 0);
        QTest::keyClick(preview->view(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(dialogs, 1);
        QTest::keyClick(preview->view(), Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(dialogs, 2);
        preview->bar()->findChild<QToolButton*>("Printer")->click();
        QCOMPARE(dialogs, 3);
        driver.when(QStringLiteral("OMENUFGET"), [](QWidget& widget) {
            auto& menu = static_cast<QMenu&>(widget);
            menu.setActiveAction(menu.findChild<QAction*>("Printer"));
            QTest::keyClick(&menu, Qt::Key_Return);
        });
        driver.when(QStringLiteral("Print"), cancelDialog);
        preview->MenuFGet(preview->view()->mapToGlobal(QPoint(20, 20)));
        // A pending count of 0 confirms that both the popup and its print dialog appeared.
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(dialogs, 4);
        // Printing changed nothing in the preview.
        QCOMPARE(preview->page(), 2);
        // The page table's record still matches the page shown.
        QCOMPARE(preview->pageTable().area->recNo(), 2u);
    }

    void printingReadsThePagesAsStored()
    {
        test::PreviewPlace place;
        auto preview = openPreview(place, test::reportText(3));
        QVERIFY(preview);
        // The preview serves as a print::PrintSource. pageText returns a stored page's raw text
        // with its control bytes, and returns an empty text for page 0 or for a page past the
        // last.
        preview::PrintSource& source = *preview;
        QCOMPARE(source.pageCount(), 3);
        QTest::keyClick(preview->view(), Qt::Key_PageDown);
        QCOMPARE(source.shownPage(), 2);
        QVERIFY(source.pageText(3).startsWith(" EMPRESA DEMONSTRACAO pagina 3     \r\n"));
        QVERIFY(source.pageText(3).endsWith("\x12\x0c     \r\n"));
        QVERIFY(source.pageText(4).isEmpty());
        QVERIFY(source.pageText(0).isEmpty());
        // After the pageText reads, returnToShownPage puts the table back on record 2, the page
        // shown.
        source.returnToShownPage();
        QCOMPARE(preview->pageTable().area->recNo(), 2u);
        // tempFolder is the place's temporary path with a trailing slash.
        QCOMPARE(source.tempFolder(), QString::fromStdString(place.temporary().string()) + '/');
        QVERIFY(source.spool());
        QCOMPARE(source.window(), preview->window());
        // The page shown is still the same after those reads.
        QTest::keyClick(preview->view(), Qt::Key_PageDown);
        QCOMPARE(preview->page(), 3);
        QVERIFY(preview->view()->toPlainText().contains(QStringLiteral("pagina 3")));
    }
};

// QTEST_MAIN provides main and creates the QApplication these widget tests need.
QTEST_MAIN(TestTxtPreview)
#include "tst_txtpreview.moc"
