// The page counter dialog and the book reports' entry functions driven on the
// offscreen platform: the value shown and stored, the refused lock, the
// official book's dialog, print dialog and write-back on the object path, the
// ledger's code field, lookup and text path, and the terms' empty dates.
#include "data/table_defs.h"
#include "platform/gui/boxscript.h"
#include "platform/gui/browse.h"
#include "platform/os/sound.h"
#include "platform/print/print_script.h"
#include "platform/table/engine.h"
#include "report_book_helper.h"
#include "reports/book_extras.h"
#include "reports/book_reports.h"
#include "reports/ledger.h"
#include "reports/page_counter.h"
#include "report_job/report_progress.h"
#include "session/sessao.h"
#include "session/texts.h"
#include "support/dialog_controls.h"
#include "support/dialog_driver.h"
#include "support/other_station.h"
#include "support/preview_library.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>

namespace vz::reports::test {

using entries::test::day;
using vz::test::DialogDriver;
using vz::test::press;

const QString kPageCounter = QStringLiteral("Controle de Página");
const QString kLedger = QStringLiteral("Razão pelo Histórico");
const QString kHistoryList = QStringLiteral("Consulta de Historicos");

// A printer of the text path (below 300 dots per inch).
const print::PrinterDevice kTextPrinter{QStringLiteral("matricial"), {}, QStringLiteral("/dev/null"), {}, 180};

QString shown(QWidget& dialog, const QString& name) { return vz::test::child<QLineEdit>(dialog, name).text(); }

// Types into a field and leaves it with Tab, which runs its check.
void typeAndTab(QWidget& dialog, const QString& name, const QString& text)
{
    auto& edit = vz::test::child<QLineEdit>(dialog, name);
    edit.setFocus();
    QTest::keyClicks(&edit, text);
    QTest::keyClick(&edit, Qt::Key_Tab);
}

// The ledger's entries: two of code 002 in May, one of 001 between them, one of 002 in June.
void addLedgerEntries()
{
    ReportBook::addEntries({{"20160503", "E", 150000, "002", "001", "RECEBIDO", "PARCELA 1"},
                            {"20160504", "S", 2500, "001", "001", "TAXA", ""},
                            {"20160510", "S", 40025, "002", "001", "PAGO", ""},
                            {"20160601", "E", 999, "002", "001", "JUNHO", ""}});
}

class TestBookDialogs : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        book_ = std::make_unique<ReportBook>();
        table::memvars::set("TEMP", table::Value("EMP01"));
        boxes_ = std::make_unique<gui::BoxScript>();
    }

    void cleanup()
    {
        boxes_.reset();
        table::closeAll();
        book_.reset();
    }

    void pageCounterShowsAndStoresTheValue()
    {
        ReportBook::setStoredPages(12);
        QString shown;
        DialogDriver driver;
        driver.when(kPageCounter, [&](QWidget& dialog) {
            auto& field = vz::test::child<QLineEdit>(dialog, QStringLiteral("VPAGINAS"));
            shown = field.text().trimmed();
            field.selectAll();
            QTest::keyClicks(&field, QStringLiteral("00007"));
            press(dialog, QStringLiteral(" &Ok "));
        });
        CAIXAPAG1();
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(shown, QStringLiteral("12"));
        QCOMPARE(ReportBook::storedPages(), 7);
        QVERIFY(table::area("emp") == nullptr); // every table closed
    }

    void pageCounterSairAndARefusedLockWriteNothing()
    {
        ReportBook::setStoredPages(12);
        DialogDriver driver;
        const auto typeAndPress = [](const QString& button) {
            return [button](QWidget& dialog) {
                auto& field = vz::test::child<QLineEdit>(dialog, QStringLiteral("VPAGINAS"));
                field.selectAll();
                QTest::keyClicks(&field, QStringLiteral("00099"));
                press(dialog, button);
            };
        };
        driver.when(kPageCounter, typeAndPress(QStringLiteral(" &Sair ")));
        CAIXAPAG1();
        QCOMPARE(ReportBook::storedPages(), 12);

        const vz::test::OtherStation holder(ReportBook::tablePath(data::SEMPRE06()), table::OpenMode::Shared,
                                            vz::test::OtherStation::recordLock(1));
        QVERIFY(holder.granted());
        driver.when(kPageCounter, typeAndPress(QStringLiteral(" &Ok ")));
        CAIXAPAG1();
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(ReportBook::storedPages(), 12);
        QVERIFY(boxes_->shown().empty());
    }

    void pageCounterOfATableHeldExclusively()
    {
        const vz::test::OtherStation holder(ReportBook::tablePath(data::SEMPRE06()), table::OpenMode::Exclusive);
        QVERIFY(holder.granted());
        CAIXAPAG1();
        const std::vector<gui::ShownBox> expected{{gui::BoxKind::Info, session::kExclusiveInUse, session::kInformation}};
        QCOMPARE(boxes_->shown(), expected);
    }

    void officialBookFromItsDialogOnTheObjectPath()
    {
        const QString offered = runOfficialBook(12);
        QVERIFY(table::current());
        QCOMPARE(QString::fromStdString(table::current()->alias()), QStringLiteral("CAI"));
        QCOMPARE(offered, QStringLiteral("12"));
        QCOMPARE(session::Sessao::TIPOREL.get(), QStringLiteral("J"));
        QCOMPARE(session::Sessao::CTITULO.get(), QStringLiteral("Livro Dudud - Oficial"));
        QCOMPARE(ReportBook::storedPages(), 13);
        QVERIFY(table::area("cai") && table::area("his") && table::area("emp")); // left open
        QVERIFY(boxes_->shown().empty());
    }

    void pageCounterPast999_data()
    {
        QTest::addColumn<int>("pages");
        for (int pages : {999, 1000, 3735, 99999, 100000})
            QTest::newRow(qPrintable(QString::number(pages))) << pages;
    }

    // The official book offers the counter whole, takes it back with Ok and
    // numbers on from it; the terms offer it and go on to the print dialog.
    void pageCounterPast999()
    {
        QFETCH(int, pages);
        const QString offered = runOfficialBook(pages, [](QLineEdit& field) {
            field.setFocus();
            QTest::keyClick(&field, Qt::Key_Tab); // leaving the field runs its check
        });
        QCOMPARE(offered, QString::number(pages));
        QCOMPARE(ReportBook::storedPages(), pages + 1); // one page numbered on from the counter

        table::closeAll();
        print::PrintScript cancelled(std::nullopt);
        QString termsOffered;
        DialogDriver driver;
        driver.when(QStringLiteral("Termos - Relatório"), [&](QWidget& dialog) {
            termsOffered = shown(dialog, QStringLiteral("Nº da última página")).trimmed();
            press(dialog, QStringLiteral("&Ok"));
        });
        CAIXARTE1();
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(termsOffered, QString::number(pages + 1));
        QCOMPARE(cancelled.shown().size(), std::size_t(1)); // Ok went on to the print dialog
        QVERIFY(boxes_->shown().empty());
    }

    void bookPastTheCountersLastPage_data()
    {
        QTest::addColumn<bool>("textPath");
        QTest::newRow("text path") << true;
        QTest::newRow("object path") << false;
    }

    // PAGINAS at 999999: the first page would need a seventh digit. The
    // operator is told why, the box closes, no preview opens and no report
    // file is left behind; the counter stays.
    void bookPastTheCountersLastPage()
    {
        QFETCH(bool, textPath);
        ReportBook::setStoredPages(999999);
        ReportBook::addEntries({{"20160502", "E", 1000, "001", "001", "HOJE", ""}});
        const QString pdf = QString::fromStdString((book_->root() / "book.pdf").string());
        const print::PrinterDevice printer = textPath ? kTextPrinter : print::PrinterDevice{{}, {}, pdf, pdf, 600};
        print::PrintScript printers(printer);
        printers.choose(printer);
        QWidgetList before; // the previews earlier tests left open
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                before << window;
        DialogDriver driver;
        driver.when(QStringLiteral("Livro Dudud Oficial - Relatório"),
                    [&](QWidget& dialog) { press(dialog, QStringLiteral("&Ok")); });
        CAIXAROF1();
        QCOMPARE(driver.pending(), std::size_t(0));
        const std::vector<gui::ShownBox> expected{{gui::BoxKind::Stop, kPageCounterFull, QStringLiteral("Stop")}};
        QCOMPARE(boxes_->shown(), expected);
        QVERIFY(report_job::ODLGPREV() == nullptr);
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible() || before.contains(window), qPrintable(window->objectName()));
        QStringList left;
        for (const auto& entry : std::filesystem::directory_iterator(book_->dataFolder()))
            if (entry.path().filename().string().starts_with("Relatorio Tela")
                || entry.path().filename().string().starts_with("RELATORIO TELA"))
                left << QString::fromStdString(entry.path().filename().string());
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
        QCOMPARE(ReportBook::storedPages(), 999999);
    }

    void summariesRefuseBothButtonsWhileADateIsEmpty_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("byAccount");
        QTest::newRow("by history text") << QStringLiteral("Resumo Histórico - Relatório") << false;
        QTest::newRow("by account") << QStringLiteral("Resumo Contas - Relatório") << true;
    }

    // Neither button is a cancel button: with an emptied date in the focus
    // both clicks are refused with a beep; a date typed in, Cancela closes.
    void summariesRefuseBothButtonsWhileADateIsEmpty()
    {
        QFETCH(QString, title);
        QFETCH(bool, byAccount);
        print::PrintScript printers(std::nullopt);
        os::sound::Recorder sounds;
        QStringList focusAfter;
        QList<bool> openAfter;
        int beeps = 0;
        QString emptied;
        DialogDriver driver;
        driver.when(title, [&](QWidget& dialog) {
            auto& first = vz::test::child<QLineEdit>(dialog, QStringLiteral("Período Inicial"));
            first.setFocus();
            QTest::keyClick(&first, Qt::Key_End);
            for (int i = 0; i < 8; ++i)
                QTest::keyClick(&first, Qt::Key_Backspace);
            emptied = first.text();
            for (const QString& button : {QStringLiteral("&Cancela"), QStringLiteral("&Ok")}) {
                QTest::mouseClick(&vz::test::child<QAbstractButton>(dialog, button), Qt::LeftButton);
                openAfter.append(dialog.isVisible());
                focusAfter.append(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
            }
            beeps = sounds.beeps();
            QTest::keyClicks(&first, QStringLiteral("01052016"));
            QTest::mouseClick(&vz::test::child<QAbstractButton>(dialog, QStringLiteral("&Cancela")), Qt::LeftButton);
        });
        if (byAccount)
            RESUCON1();
        else
            CAIXARES1();
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(emptied, QStringLiteral("  /  /    "));
        QCOMPARE(openAfter, (QList<bool>{true, true}));
        QCOMPARE(focusAfter, (QStringList{QStringLiteral("Período Inicial"), QStringLiteral("Período Inicial")}));
        QCOMPARE(beeps, 2);
        QVERIFY(printers.shown().empty()); // Cancela closed it at last
        QVERIFY(boxes_->shown().empty());
    }

    void cancelledDialogsPrintNothing()
    {
        ReportBook::setStoredPages(12);
        ReportBook::addEntries({{"20160502", "E", 1000, "001", "001", "HOJE", ""}});
        print::PrintScript printers(std::nullopt);
        DialogDriver driver;
        driver.when(QStringLiteral("Livro Dudud Oficial - Relatório"),
                    [](QWidget& dialog) { press(dialog, QStringLiteral("&Cancela")); });
        CAIXAROF1();
        QVERIFY(printers.shown().empty());
        driver.when(QStringLiteral("Livro Dudud Oficial - Relatório"),
                    [](QWidget& dialog) { press(dialog, QStringLiteral("&Ok")); });
        CAIXAROF1(); // the print dialog is cancelled
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(printers.shown().size(), std::size_t(1));
        QVERIFY(boxes_->shown().empty());
        QCOMPARE(ReportBook::storedPages(), 12);
    }

    void ledgerCodeFieldChecksWhatIsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("listOpens");
        QTest::addColumn<bool>("missMessage");
        QTest::newRow("a code of the register") << "2" << "002" << "PAGAMENTO FORNECEDOR" << false << false;
        // A missing code: the message, then the list, left on its first record.
        QTest::newRow("a missing code") << "9" << "001" << "VENDAS A VISTA" << true << true;
        // A blank code opens the list; left with Sair, the code stays blank.
        QTest::newRow("a blank code") << "" << "   " << "" << true << false;
    }

    void ledgerCodeFieldChecksWhatIsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, listOpens);
        QFETCH(bool, missMessage);
        print::PrintScript printers(std::nullopt);
        QString codeShown;
        QString nameShown;
        QString focusAfter;
        DialogDriver driver;
        driver.when(kLedger, [&](QWidget& dialog) {
            typeAndTab(dialog, QStringLiteral("OCODIHIS"), typed);
            codeShown = shown(dialog, QStringLiteral("OCODIHIS"));
            nameShown = vz::test::child<QLabel>(dialog, QStringLiteral("ONOMEHIS")).text().trimmed();
            focusAfter = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            press(dialog, QStringLiteral("&Cancela"));
        });
        if (listOpens)
            driver.when(kHistoryList, [](QWidget& list) { press(list, QStringLiteral("&Sair")); });
        CAIXARAZ1();
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(codeShown, code);
        QCOMPARE(nameShown, name);
        if (!listOpens)
            QCOMPARE(focusAfter, QStringLiteral("Período Inicial"));
        std::vector<gui::ShownBox> expected;
        if (missMessage)
            expected.push_back({gui::BoxKind::Alert, QStringLiteral("Atenção, Código não localizado !!!"),
                                session::kInformation});
        QCOMPARE(boxes_->shown(), expected);
        QVERIFY(printers.shown().empty());
        QVERIFY(table::area("cai") == nullptr && table::area("his") == nullptr); // Cancela closes every table
    }

    void ledgerMagnifierTakesThePickedCode()
    {
        print::PrintScript printers(std::nullopt);
        QString codeShown;
        QString nameShown;
        DialogDriver driver;
        driver.when(kLedger, [&](QWidget& dialog) {
            press(dialog, QStringLiteral("lupa OCODIHIS"));
            codeShown = shown(dialog, QStringLiteral("OCODIHIS"));
            nameShown = vz::test::child<QLabel>(dialog, QStringLiteral("ONOMEHIS")).text().trimmed();
            press(dialog, QStringLiteral("&Cancela"));
        });
        driver.when(kHistoryList, [](QWidget& list) {
            auto* browse = list.findChild<gui::TXBrowse*>(QStringLiteral("browse"));
            QTest::keyClick(browse, Qt::Key_Down);
            QTest::keyClick(browse, Qt::Key_Return);
        });
        CAIXARAZ1();
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(codeShown, QStringLiteral("002"));
        QCOMPARE(nameShown, QStringLiteral("PAGAMENTO FORNECEDOR"));
    }

    // Ok runs the check of the date that has the focus: an empty one refuses
    // the click with a beep.
    void ledgerOkRefusesAnEmptyDate()
    {
        print::PrintScript printers(std::nullopt);
        os::sound::Recorder sounds;
        QString focusAfterOk;
        int beeps = 0;
        DialogDriver driver;
        driver.when(kLedger, [&](QWidget& dialog) {
            typeAndTab(dialog, QStringLiteral("OCODIHIS"), QStringLiteral("1"));
            typeAndTab(dialog, QStringLiteral("Período Inicial"), QStringLiteral("01052016"));
            press(dialog, QStringLiteral("&Ok")); // the final date, in the focus, is still empty
            focusAfterOk = QApplication::focusWidget()->objectName();
            beeps = sounds.beeps();
            press(dialog, QStringLiteral("&Cancela"));
        });
        CAIXARAZ1();
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(focusAfterOk, QStringLiteral("Período Final"));
        QCOMPARE(beeps, 1);
        QVERIFY(printers.shown().empty()); // the print dialog never opened
    }

    // A date that never had the focus keeps its empty start: with the
    // initial date never entered the period runs from the earliest entry.
    void ledgerInitialDateNeverEnteredRunsFromTheEarliestEntry()
    {
        addLedgerEntries();
        ReportBook::addEntries({{"20150102", "E", 700, "002", "001", "ANTIGA", ""}});
        QVERIFY(vz::test::installPreviewLibrary(book_->dataFolder()));
        print::PrintScript printers(std::nullopt);
        printers.choose(kTextPrinter);
        std::string previewed;
        bool okRefused = false;
        DialogDriver driver;
        driver.when(kLedger, [&okRefused](QWidget& dialog) {
            auto& code = vz::test::child<QLineEdit>(dialog, QStringLiteral("OCODIHIS"));
            code.setFocus();
            QTest::keyClicks(&code, QStringLiteral("2"));
            // The final date taken by a click: the initial one is passed over.
            auto& last = vz::test::child<QLineEdit>(dialog, QStringLiteral("Período Final"));
            QTest::mouseClick(&last, Qt::LeftButton, {}, QPoint(2, 2));
            QTest::keyClicks(&last, QStringLiteral("31052016"));
            press(dialog, QStringLiteral("&Ok"));
            okRefused = dialog.isVisible();
            if (okRefused)
                press(dialog, QStringLiteral("&Cancela"));
        });
        driver.when(QStringLiteral("OPREVIEW"), [&](QWidget& window) {
            previewed = book_->fileBytes(session::Sessao::CFILE.get());
            window.close();
        });
        CAIXARAZ1();
        QVERIFY(!okRefused);
        QCOMPARE(driver.pending(), std::size_t(0));
        QVERIFY(boxes_->shown().empty());
        QVERIFY(previewed.find("ANTIGA") != std::string::npos); // the earliest entry
        QVERIFY(previewed.find("PAGO") != std::string::npos);
        QVERIFY(previewed.find("JUNHO") == std::string::npos); // after the final date

        table::closeAll();
        book_->open();
        BookState state = startLedger(text::Date(), day("20160531"));
        const std::optional<QString> file = writeLedger(state, QStringLiteral("002"));
        QVERIFY(file);
        QCOMPARE(previewed, book_->fileBytes(*file));
    }

    void ledgerOkPrintsTheCodesEntriesOnTheTextPath()
    {
        addLedgerEntries();
        // The preview's resource library in the working folder (the data folder).
        QVERIFY(vz::test::installPreviewLibrary(book_->dataFolder()));
        print::PrintScript printers(std::nullopt);
        printers.choose(kTextPrinter);
        std::string previewed;
        DialogDriver driver;
        driver.when(kLedger, [](QWidget& dialog) {
            typeAndTab(dialog, QStringLiteral("OCODIHIS"), QStringLiteral("2"));
            typeAndTab(dialog, QStringLiteral("Período Inicial"), QStringLiteral("01052016"));
            typeAndTab(dialog, QStringLiteral("Período Final"), QStringLiteral("31052016"));
            press(dialog, QStringLiteral("&Ok"));
        });
        driver.when(QStringLiteral("OPREVIEW"), [&](QWidget& window) {
            previewed = book_->fileBytes(session::Sessao::CFILE.get());
            window.close();
        });
        CAIXARAZ1();
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(session::Sessao::TIPOREL.get(), QStringLiteral("M"));
        QCOMPARE(session::Sessao::CTITULO.get(), kLedgerTitle);
        QVERIFY(boxes_->shown().empty());

        // The same pages as the ledger's own run on those values.
        table::closeAll();
        book_->open();
        BookState state = startLedger(day("20160501"), day("20160531"));
        const std::optional<QString> file = writeLedger(state, QStringLiteral("002"));
        QVERIFY(file);
        const std::string expected = book_->fileBytes(*file);
        QCOMPARE(previewed, expected);
        QVERIFY(previewed.find("Cod:002") != std::string::npos);
        QVERIFY(previewed.find("PAGO") != std::string::npos);
        QVERIFY(previewed.find("TAXA") == std::string::npos);  // another code
        QVERIFY(previewed.find("JUNHO") == std::string::npos); // after the period
    }

    void termsAcceptAnEmptyDate()
    {
        print::PrintScript printers(std::nullopt); // the print dialog is cancelled
        QString focusAfterTab;
        DialogDriver driver;
        driver.when(QStringLiteral("Termos - Relatório"), [&](QWidget& dialog) {
            auto& opening = vz::test::child<QLineEdit>(dialog, QStringLiteral("Data Abertura"));
            opening.setFocus();
            opening.selectAll();
            QTest::keyClick(&opening, Qt::Key_Delete);
            QTest::keyClick(&opening, Qt::Key_Tab);
            focusAfterTab = QApplication::focusWidget()->objectName();
            press(dialog, QStringLiteral("&Ok"));
        });
        CAIXARTE1();
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(focusAfterTab, QStringLiteral("Data Encerramento"));
        QCOMPARE(printers.shown().size(), std::size_t(1)); // Ok went on to the print dialog
        QVERIFY(boxes_->shown().empty());
    }

private:
    // The official book run from its dialog on a laser printer (the object
    // path) with PAGINAS at `pages` and one entry of the day; `beforeOk` works
    // the last-page field before Ok. The last page issued that it offered.
    QString runOfficialBook(int pages, const std::function<void(QLineEdit&)>& beforeOk = {})
    {
        ReportBook::setStoredPages(pages);
        ReportBook::addEntries({{"20160502", "E", 1000, "001", "001", "HOJE", ""}});
        // The clock stands at 02/05/2016: the dialog's dates hold an entry.
        const QString pdf = QString::fromStdString((book_->root() / "book.pdf").string());
        const print::PrinterDevice laser{{}, {}, pdf, pdf, 1200};
        print::PrintScript printers(laser);
        printers.choose(laser);
        QString offered;
        DialogDriver driver;
        driver.when(QStringLiteral("Livro Dudud Oficial - Relatório"), [&](QWidget& dialog) {
            auto& field = vz::test::child<QLineEdit>(dialog, QStringLiteral("Ultima Folha Emitida"));
            offered = field.text().trimmed();
            if (beforeOk)
                beforeOk(field);
            press(dialog, QStringLiteral("&Ok"));
        });
        CAIXAROF1();
        [&] { QCOMPARE(driver.pending(), std::size_t(0)); }();
        return offered;
    }

    std::unique_ptr<ReportBook> book_;
    std::unique_ptr<gui::BoxScript> boxes_;
};

} // namespace vz::reports::test

QTEST_MAIN(vz::reports::test::TestBookDialogs)
#include "tst_book_dialogs.moc"
