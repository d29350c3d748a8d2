// The movement screen and its forms driven on the offscreen platform: the
// browse's columns, an include series, the filter, totals, search by date and
// the report choice (the check copy's dialog) from the screen's buttons, and the tables closed at the end.
#include "book_helper.h"
#include "platform/print/print_script.h"
#include "support/dialog_controls.h"
#include "support/dialog_driver.h"
#include "support/other_station.h"
#include "support/print_preview_input.h"

#include "entries/consucai.h"
#include "platform/gui/boxscript.h"
#include "platform/gui/browse.h"
#include "platform/os/clock.h"
#include "platform/os/sound.h"
#include "platform/table/engine.h"
#include "session/sessao.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <map>
#include <memory>

namespace vz::entries::test {

using vz::test::child;
using vz::test::DialogDriver;
using vz::test::press;
using vz::test::pressByMnemonic;

namespace {

// Types into a field and leaves it with Enter, unless the field filled up and
// passed the focus on by itself (the confirm setting is off).
void typeAndEnter(QWidget& dialog, const QString& field, const QString& text)
{
    auto& edit = child<QLineEdit>(dialog, field);
    edit.setFocus();
    QTest::keyClicks(&edit, text);
    // Without this check, a field that passed the focus on by filling up would leave a second
    // Enter to the next field and move past it.
    if (edit.hasFocus())
        QTest::keyClick(&edit, Qt::Key_Return);
}

// Returns the text as the field shows it, padding included; callers trim it where the width does
// not matter.
QString fieldShown(QWidget& dialog, const QString& field) { return child<QLineEdit>(dialog, field).text(); }

// Title the include form's handlers are registered under; the series tests queue several of them,
// one per pass.
const QString kIncludeTitle = QStringLiteral("Movimento do Livro Dudud - Incluir");

// The keyboard: keys go to whatever has the focus.
QWidget& focused() { return *QApplication::focusWidget(); }
// Returns empty when nothing has the focus, so a pass records a blank name instead of
// dereferencing a null widget.
QString focusedName() { return QApplication::focusWidget() ? focused().objectName() : QString(); }

// The screen runs "&1.Incluir" once, then "&9.Sair".
void includeOnceFromTheScreen(DialogDriver& driver)
{
    driver.when(QStringLiteral("DLG_MOVICAIXA"), [](QWidget& screen) {
        // Button 10 is "&1.Incluir" and 17 is "&9.Sair", as the caption test shows. The include
        // form's handlers run while the first press is under way.
        press(screen, QStringLiteral("10"));
        press(screen, QStringLiteral("17"));
    });
}

// Fills the include form's history code and amount, so only the field under test can refuse.
void fillCodeAndAmount(QWidget& form)
{
    // "5" is stored as history code 005, and "12,34" as 1234 cents, with the comma as the decimal
    // mark.
    typeAndEnter(form, QStringLiteral("OCODIHIS"), QStringLiteral("5"));
    typeAndEnter(form, QStringLiteral("OVALORMO"), QStringLiteral("12,34"));
}

// The browse is found by its object name "4001".
gui::TXBrowse& browseOf(QWidget& screen) { return child<gui::TXBrowse>(screen, QStringLiteral("4001")); }

} // namespace

class TestMovementScreen : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // A fresh book per test function; Qt Test calls init before each one and cleanup after it.
        book_ = std::make_unique<CompanyBook>();
        // Clears session state left by an earlier test, such as the report type read in the
        // preview test.
        session::Sessao::reset();
        table::memvars::set("TEMP", table::Value("EMP01"));
        // History 005 is named VENDAS with type E. Code 777, used by record 3, has no register
        // row.
        registers::test::SharedRegisters::add(data::HISTORIC(),
                                              {{"CODIHIS", "005"}, {"NOMEHIS", "VENDAS"}, {"TIPOMOV", "E"}});
        // Record numbers follow this list. By date, record 2 comes first and record 5 last, and
        // only record 5 lies outside January.
        CompanyBook::addEntries({
            {"20240120", "S", 4500, "005", "001", "ALUGUEL", "JANEIRO"}, // 1
            {"20240110", "E", 11000, "005", "001", "VENDA", ""},         // 2
            {"20240115", "S", 100, "777", "001", "SEM CODIGO", "TEXTO"}, // 3
            {"20240115", "E", 200, "005", "001", "VENDA DO DIA", ""},    // 4
            {"20240301", "E", 999, "005", "001", "MARCO", ""},           // 5
        });
        // Fixes today at 01/03/2024, which the include form shows as its default date and stores
        // as 20240301.
        os::clock::setFixed(QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
        // Records every message box and gives the next ones the answers a test queues with ok or
        // yes.
        boxes_ = std::make_unique<gui::BoxScript>();
        sounds_ = std::make_unique<os::sound::Recorder>();
    }

    void cleanup()
    {
        // Torn down in reverse order of creation, and the clock goes back to real time so a fixed
        // day cannot reach another test.
        sounds_.reset();
        boxes_.reset();
        os::clock::useRealTime();
        book_.reset();
    }

    void screenShowsTheBookInColumnsAndClosesItsTables()
    {
        QStringList captions;
        QStringList headerless;
        DialogDriver driver;
        driver.when(QStringLiteral("DLG_MOVICAIXA"), [&](QWidget& screen) {
            // Ids 10 to 18. The captions compared below tie each id to its action; for example, 16
            // selects the period and 18 searches.
            for (int id = 10; id <= 18; ++id)
                captions << child<QAbstractButton>(screen, QString::number(id)).text();
            gui::TXBrowse& browse = browseOf(screen);
            QCOMPARE(browse.rowCount(), 5);
            // Record 2, dated the 10th, leads. The columns are date, history code, name and text,
            // entry, and exit.
            QCOMPARE(browse.rowRecNo(0), 2u); // date order
            QCOMPARE(browse.cellText(0, 0), QStringLiteral("10/01/2024"));
            // History 005 is found, so column 2 joins its register name VENDAS with the entry's
            // text.
            QCOMPARE(browse.cellText(0, 2), QStringLiteral("VENDAS VENDA"));
            QCOMPARE(browse.cellText(0, 3).trimmed(), QStringLiteral("110,00"));
            QCOMPARE(browse.cellText(0, 4).trimmed(), QStringLiteral("0,00"));
            QCOMPARE(browse.rowRecNo(1), 3u);
            QCOMPARE(browse.cellText(1, 1), QStringLiteral("777"));
            // Code 777 has no register row, so column 2 shows both text fields, the first keeping
            // its padding.
            QCOMPARE(browse.cellText(1, 2), QStringLiteral("SEM CODIGO                    TEXTO"));
            QCOMPARE(browse.cellText(1, 4).trimmed(), QStringLiteral("1,00"));
            press(screen, QStringLiteral("17"));
        });
        CONSUCAI1();
        // Zero pending handlers means every expected dialog appeared and was handled.
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(captions, (QStringList{"&1.Incluir", "&2.Alterar", "&3.Excluir", "&4.Totalizar", "&5.Visualizar",
                                        "&6.Relátorios", "&7.Selecionar Periodo", "&9.Sair", "&8.Pesquisar"}));
        // Leaving with Sair closes both tables the screen opened.
        QVERIFY(!table::area("cai"));
        QVERIFY(!table::area("his"));
    }

    void includeSeriesKeepsValuesAndCancelReturnsToThePreviousEntry()
    {
        QString secondCode, secondName, secondText, secondType, secondAmount, secondDate;
        std::uint32_t current = 0;
        DialogDriver driver;
        driver.when(QStringLiteral("DLG_MOVICAIXA"), [&](QWidget& screen) {
            // Row 1 is record 3, the entry to return to when the series is cancelled.
            browseOf(screen).GoDown(); // record 3 is current
            press(screen, QStringLiteral("10"));
            // Read after the press returns, by which time both include passes have run and the
            // form was cancelled.
            current = table::select("cai")->recNo();
            press(screen, QStringLiteral("17"));
        });
        driver.when(QStringLiteral("Movimento do Livro Dudud - Incluir"), [](QWidget& form) {
            typeAndEnter(form, QStringLiteral("OCODIHIS"), QStringLiteral("5"));
            typeAndEnter(form, QStringLiteral("OHISTOR1"), QStringLiteral("compra"));
            auto& type = child<QComboBox>(form, QStringLiteral("OTIPOMOV"));
            type.setFocus();
            // Down moves the type off its default to Saída, which is stored as S.
            QTest::keyClick(&type, Qt::Key_Down);
            typeAndEnter(form, QStringLiteral("OVALORMO"), QStringLiteral("12,34"));
            typeAndEnter(form, QStringLiteral("OCODICON"), QStringLiteral("1"));
            press(form, QStringLiteral("&Ok"));
        });
        // The second pass only reads what the form carried over from the first, then cancels,
        // which ends the series.
        driver.when(QStringLiteral("Movimento do Livro Dudud - Incluir"), [&](QWidget& form) {
            secondDate = fieldShown(form, QStringLiteral("ODATAMOV"));
            secondCode = fieldShown(form, QStringLiteral("OCODIHIS"));
            secondName = child<QLabel>(form, QStringLiteral("ONOMECON")).text();
            secondText = fieldShown(form, QStringLiteral("OHISTOR1"));
            secondType = child<QComboBox>(form, QStringLiteral("OTIPOMOV")).currentText();
            secondAmount = fieldShown(form, QStringLiteral("OVALORMO"));
            press(form, QStringLiteral("&Cancela"));
        });
        CONSUCAI1();
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(secondDate, QStringLiteral("01/03/2024"));
        QCOMPARE(secondCode, QStringLiteral("005"));
        // The account label still names account 001, the code kept from the first pass.
        QCOMPARE(secondName.trimmed(), QStringLiteral("CONTAS DIVERSAS"));
        QCOMPARE(secondText.trimmed(), QStringLiteral("COMPRA"));
        QCOMPARE(secondType, QStringLiteral("Saída"));
        // Codes, text and type carry over, while the amount starts again at zero.
        QCOMPARE(secondAmount.trimmed(), QStringLiteral("0,00"));
        QCOMPARE(current, 3u);
        QVERIFY(boxes_->shown().empty());

        // The five seeded entries plus the one confirmed pass; the cancelled pass stores nothing.
        QCOMPARE(CompanyBook::recordCount(), 6u);
        const Entry added = CompanyBook::stored(6);
        QCOMPARE(added.date, std::string("20240301"));
        QCOMPARE(added.type, std::string("S"));
        QCOMPARE(added.cents, std::int64_t(1234));
        QCOMPARE(added.codihis, std::string("005"));
        QCOMPARE(added.codicon, std::string("001"));
        // Typed in lower case, stored in upper case.
        QCOMPARE(added.histor1, std::string("COMPRA"));
    }

    void filterTotalsSearchAndReportChoice()
    {
        QStringList totalsShown;
        DialogDriver driver;
        driver.when(QStringLiteral("DLG_MOVICAIXA"), [&](QWidget& screen) {
            gui::TXBrowse& browse = browseOf(screen);
            // 16 is "&7.Selecionar Periodo". Its form handler below picks January for account 1
            // before the press returns.
            press(screen, QStringLiteral("16"));
            table::WorkArea& cai = *table::select("cai");
            QCOMPARE(QString::fromStdString(cai.filterText()),
                     QStringLiteral("datamov>=vdataini .and. datamov<=vdatafim  .and. codicon='001'"));
            // Records 1 to 4 are in January with account 001, and record 5 in March is hidden.
            QCOMPARE(browse.rowCount(), 4);

            // 13 totalizes, and the Saldo Final handler reads the figures. Entries are 11000 + 200
            // = 11200 cents, shown as 112,00. Exits are 4500 + 100, shown as 46,00. The balance is
            // 66,00 on 20/01/2024, record 1's date.
            press(screen, QStringLiteral("13"));
            QCOMPARE(cai.ordNumber(), 1);

            // Queued before the press because the date prompt comes up during it.
            boxes_->ok(QStringLiteral("15/01/2024"));
            press(screen, QStringLiteral("18"));
            // The search leaves order 2 selected.
            QCOMPARE(cai.ordNumber(), 2);
            QCOMPARE(cai.recNo(), 4u); // the entry before the exit of the day

            // 15 opens the report choice, and both report handlers below run during this press.
            press(screen, QStringLiteral("15"));
            // The report opened the book anew in its area: order 3 from the screen, no filter.
            table::WorkArea& reopened = *table::select("cai");
            QCOMPARE(reopened.number(), 1);
            QCOMPARE(reopened.ordNumber(), 3);
            QVERIFY(reopened.filterText().empty());
            press(screen, QStringLiteral("17"));
        });
        driver.when(QStringLiteral("Selecionar Periodo dos Lançamentos"), [](QWidget& form) {
            typeAndEnter(form, QStringLiteral("VDATAINI"), QStringLiteral("01/01/2024"));
            typeAndEnter(form, QStringLiteral("VDATAFIM"), QStringLiteral("31/01/2024"));
            typeAndEnter(form, QStringLiteral("OCODICON"), QStringLiteral("1"));
            press(form, QStringLiteral("&Ok"));
        });
        driver.when(QStringLiteral("Saldo Final"), [&](QWidget& box) {
            for (QLabel* label : box.findChildren<QLabel*>())
                totalsShown << label->text().trimmed();
            press(box, QStringLiteral("&Sair"));
        });
        driver.when(QStringLiteral("Relatorios"), [](QWidget& choice) { press(choice, QStringLiteral("&Ok")); });
        // The first choice is the check copy: its period (today) holds entries, and
        // the print dialog is cancelled, which ends the report without a message.
        driver.when(QStringLiteral("Livro Dudud Conferência - Relatório"),
                    [](QWidget& dialog) { press(dialog, QStringLiteral("&Ok")); });
        // Scripted with no device, and shown() counts that the report brought up the print dialog
        // once.
        print::PrintScript printers(std::nullopt);
        CONSUCAI1();
        QCOMPARE(printers.shown().size(), std::size_t(1));
        QCOMPARE(driver.pending(), std::size_t(0));
        QVERIFY(totalsShown.contains(QStringLiteral("Entradas")));
        QVERIFY(totalsShown.contains(QStringLiteral("112,00")));
        QVERIFY(totalsShown.contains(QStringLiteral("46,00")));
        QVERIFY(totalsShown.contains(QStringLiteral("Saldo em 20/01/2024")));
        QVERIFY(totalsShown.contains(QStringLiteral("66,00")));
        const std::vector<gui::ShownBox> expected{
            {gui::BoxKind::Get, QStringLiteral("Digite a Data"), QStringLiteral("Procura")}};
        // The totals use their own dialog, so the only box recorded is the search prompt.
        QCOMPARE(boxes_->shown(), expected);
        // Tones are compared in full and in order, so any extra or missing tone fails.
        QCOMPARE(sounds_->tones(), (std::vector<os::sound::Tone>{{1000, 1}, {2000, 1}}));
    }

    // The check copy on the object path opens the preview while the movement
    // screen, a modal dialog, stays open: the preview takes the operator's clicks at once.
    void reportPreviewTakesInputWhileTheScreenIsOpen()
    {
        // The PDF is written under the book's root, and the same path is handed to the preview
        // check at the end.
        const QString pdf = QString::fromStdString((book_->root() / "conferencia.pdf").string());
        const print::PrinterDevice pdfFile{{}, {}, pdf, pdf, 1200};
        print::PrintScript printers(pdfFile);
        // Chooses the PDF device up front, so the print goes to that file.
        printers.choose(pdfFile);
        vz::test::PreviewUse use;
        DialogDriver driver;
        driver.when(QStringLiteral("DLG_MOVICAIXA"), [&](QWidget& screen) {
            press(screen, QStringLiteral("15"));
            // Runs once the report press returns, still inside the screen's handler, so the
            // preview is used while the modal screen is up.
            use = vz::test::zoomInAndPrint(screen);
            press(screen, QStringLiteral("17"));
        });
        driver.when(QStringLiteral("Relatorios"), [](QWidget& choice) { press(choice, QStringLiteral("&Ok")); });
        driver.when(QStringLiteral("Livro Dudud Conferência - Relatório"),
                    [](QWidget& dialog) { press(dialog, QStringLiteral("&Ok")); });
        CONSUCAI1();
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(printers.shown().size(), std::size_t(1));
        // The report leaves its type in the session, and the reset in init makes this value come
        // from this run alone.
        QCOMPARE(session::Sessao::TIPOREL.get(), QStringLiteral("J"));
        // Empty text means the preview took the zoom and the print; otherwise the text names what
        // did not happen.
        const QString fault = vz::test::previewUseFault(use, pdf);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void altOFromAnEmptiedDateStoresNothingAndKeepsTheFocus()
    {
        bool focusKept = false;
        DialogDriver driver;
        includeOnceFromTheScreen(driver);
        driver.when(kIncludeTitle, [&](QWidget& form) {
            fillCodeAndAmount(form);
            // Every other field is valid, so only the date can refuse the save.
            typeAndEnter(form, QStringLiteral("OCODICON"), QStringLiteral("1"));
            auto& date = child<QLineEdit>(form, QStringLiteral("ODATAMOV"));
            date.setFocus();
            QTest::keyClick(&date, Qt::Key_End);
            // The date shows as dd/mm/yyyy, ten characters, so ten Backspaces from the end leave
            // it empty.
            for (int i = 0; i < 10; ++i)
                QTest::keyClick(&date, Qt::Key_Backspace);
            // Alt+O saves without first leaving the date field, so the refusal has to come from
            // the save itself.
            pressByMnemonic(form, QStringLiteral("&Ok"), Qt::Key_O);
            // Read before Cancela: a refused save keeps the form up with the cursor in the date.
            focusKept = date.hasFocus() && form.isVisible();
            press(form, QStringLiteral("&Cancela"));
        });
        CONSUCAI1();
        QCOMPARE(driver.pending(), std::size_t(0));
        QVERIFY(focusKept);
        // Still only the five seeded entries.
        QCOMPARE(CompanyBook::recordCount(), 5u);
    }

    void altOAfterAnAccountCodeStoresTheCodeTheLookupGives_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("inRegister");
        QTest::addColumn<QString>("stored");
        // "7" is padded to 007 and found. "9" is not found, the list is left with Sair, and 001 is
        // what gets stored.
        QTest::newRow("code in the register") << "7" << true << "007";
        QTest::newRow("code missing, list left with Sair") << "9" << false << "001";
    }

    void altOAfterAnAccountCodeStoresTheCodeTheLookupGives()
    {
        QFETCH(QString, typed);
        QFETCH(bool, inRegister);
        QFETCH(QString, stored);
        // Adds account 007 so that "7" resolves; nothing is added for "9".
        registers::test::SharedRegisters::add(data::CONTAS(), {{"CODICON", "007"}, {"NOMECON", "BANCO"}});
        DialogDriver driver;
        includeOnceFromTheScreen(driver);
        driver.when(kIncludeTitle, [&](QWidget& form) {
            fillCodeAndAmount(form);
            auto& account = child<QLineEdit>(form, QStringLiteral("OCODICON"));
            account.setFocus();
            // No Enter here, so the account lookup is reached only through Alt+O.
            QTest::keyClicks(&account, typed);
            pressByMnemonic(form, QStringLiteral("&Ok"), Qt::Key_O);
        });
        // The account list appears only for the missing code; if it were queued in the other row
        // it would stay pending and fail the pending check.
        if (!inRegister)
            driver.when(QStringLiteral("Consulta de Contas"),
                        [](QWidget& list) { press(list, QStringLiteral("&Sair")); });
        // The series reopens the form after the save, and Cancela ends it.
        driver.when(kIncludeTitle, [](QWidget& form) { press(form, QStringLiteral("&Cancela")); });
        CONSUCAI1();
        QCOMPARE(driver.pending(), std::size_t(0));
        std::vector<gui::ShownBox> expected;
        if (!inRegister)
            expected.push_back({gui::BoxKind::Alert, QStringLiteral("Atenção, Código não localizado !!!"),
                                QStringLiteral("Informação")});
        QCOMPARE(boxes_->shown(), expected);
        // Either way one entry is stored, with the 12,34 typed by fillCodeAndAmount.
        QCOMPARE(CompanyBook::recordCount(), 6u);
        QCOMPARE(QString::fromStdString(CompanyBook::stored(6).codicon), stored);
        QCOMPARE(CompanyBook::stored(6).cents, std::int64_t(1234));
    }

    void seriesTypedWithTheKeyboardAlone()
    {
        // What each pass types into the fields, in the order Enter visits them.
        const QStringList order{"ODATAMOV", "OCODIHIS", "OHISTOR1", "OHISTOR2", "OTIPOMOV", "OVALORMO", "OCODICON",
                                "&Ok"};
        // A blank text presses Enter alone and keeps what the field holds. The second pass types
        // only the amount and reuses the first pass's codes and text.
        const std::vector<QStringList> passes{{"", "5", "venda", "", "", "10", "1", ""},
                                              {"", "", "", "", "", "20", "", ""}};
        std::vector<QStringList> visited;
        DialogDriver driver;
        driver.when(QStringLiteral("DLG_MOVICAIXA"), [](QWidget& screen) {
            auto& incluir = child<QAbstractButton>(screen, QStringLiteral("10"));
            incluir.setFocus();
            // Enter on the focused Incluir button starts the series from the keyboard, not by a
            // click.
            QTest::keyClick(&incluir, Qt::Key_Return);
            press(screen, QStringLiteral("17"));
        });
        for (const QStringList& typed : passes) {
            // Each handler keeps its own copy of its pass's texts.
            driver.when(kIncludeTitle, [&visited, typed](QWidget&) {
                QStringList names;
                for (const QString& text : typed) {
                    // The name is taken before typing, so the list shows which widget each Enter
                    // reached; the last one, "&Ok", is the save button.
                    names << focusedName();
                    QTest::keyClicks(&focused(), text);
                    QTest::keyClick(&focused(), Qt::Key_Return);
                }
                visited.push_back(names);
            });
        }
        // A third pass leaves with Escape, which ends the series without storing anything.
        driver.when(kIncludeTitle, [](QWidget&) { QTest::keyClick(&focused(), Qt::Key_Escape); });
        CONSUCAI1();
        QCOMPARE(driver.pending(), std::size_t(0));
        // Both passes visit the same fields in the same order.
        QCOMPARE(visited, (std::vector<QStringList>{order, order}));
        QCOMPARE(CompanyBook::recordCount(), 7u);
        // "10" and "20" are whole amounts, stored as 1000 and 2000 cents.
        for (const auto& [recno, cents] : {std::pair{6u, 1000}, std::pair{7u, 2000}}) {
            const Entry entry = CompanyBook::stored(recno);
            QCOMPARE(entry.cents, std::int64_t(cents));
            QCOMPARE(entry.date, std::string("20240301"));
            QCOMPARE(entry.codihis, std::string("005"));
            QCOMPARE(entry.codicon, std::string("001"));
            QCOMPARE(entry.histor1, std::string("VENDA"));
            // The type, left untouched on both passes, is stored as E.
            QCOMPARE(entry.type, std::string("E"));
        }
    }

    // The next pass keeps the last codes and texts: typed over by the
    // keyboard, a field takes what was typed, not the tail of what it held,
    // and a code typed over is filled with leading zeros.
    void keptValuesTypedOverTakeWhatWasTyped()
    {
        // Adds history 002 so that the code typed over the kept 005 is found.
        registers::test::SharedRegisters::add(data::HISTORIC(),
                                              {{"CODIHIS", "002"}, {"NOMEHIS", "VENDA BALCAO"}, {"TIPOMOV", "E"}});
        const std::vector<QStringList> passes{
            {"", "5", "saldo inicial em caixa", "", "", "10", "1", ""},
            {"", "2", QString::fromUtf8("venda balcão"), "", "", "20", "", ""}};
        DialogDriver driver;
        driver.when(QStringLiteral("DLG_MOVICAIXA"), [](QWidget& screen) {
            auto& incluir = child<QAbstractButton>(screen, QStringLiteral("10"));
            incluir.setFocus();
            QTest::keyClick(&incluir, Qt::Key_Return);
            press(screen, QStringLiteral("17"));
        });
        for (const QStringList& typed : passes) {
            driver.when(kIncludeTitle, [typed](QWidget&) {
                for (const QString& text : typed) {
                    for (const QChar c : text) { // accented letters as a keyboard sends them
                        // Sends only a press, with the uppercased character as the key code and
                        // the character itself as the text.
                        QKeyEvent key(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
                        QApplication::sendEvent(&focused(), &key);
                    }
                    QTest::keyClick(&focused(), Qt::Key_Return);
                }
            });
        }
        driver.when(kIncludeTitle, [](QWidget&) { QTest::keyClick(&focused(), Qt::Key_Escape); });
        CONSUCAI1();
        QCOMPARE(driver.pending(), std::size_t(0));
        QVERIFY(boxes_->shown().empty()); // no code "não localizado"
        QCOMPARE(CompanyBook::recordCount(), 7u);
        QCOMPARE(CompanyBook::stored(6).histor1, std::string("SALDO INICIAL EM CAIXA"));
        const Entry typedOver = CompanyBook::stored(7);
        // "2" typed over the kept 005 is stored as 002, not as a mix of old and new digits.
        QCOMPARE(typedOver.codihis, std::string("002"));
        QCOMPARE(typedOver.histor1, std::string("VENDA BALC\xC3O")); // as the table holds it
        QCOMPARE(typedOver.cents, std::int64_t(2000));
        QCOMPARE(typedOver.codicon, std::string("001"));
    }

    void filterShowsLongNamesWholeAndTodayByTheClock()
    {
        const QString longHistory = QStringLiteral("VENDAS DE MERCADORIAS A PRAZO");
        const QString longAccount = QStringLiteral("BANCO DO COMERCIO E INDUSTRIA CONTA MOVI");
        registers::test::SharedRegisters::add(data::HISTORIC(),
                                              {{"CODIHIS", "006"}, {"NOMEHIS", longHistory}, {"TIPOMOV", "E"}});
        registers::test::SharedRegisters::add(data::CONTAS(), {{"CODICON", "008"}, {"NOMECON", longAccount}});
        QString firstDate;
        std::map<QString, QString> names;
        std::map<QString, bool> whole;
        DialogDriver driver;
        driver.when(QStringLiteral("DLG_MOVICAIXA"), [](QWidget& screen) {
            // The day changes while the screen is open: the filter takes the new one.
            os::clock::setFixed(QDateTime(QDate(2024, 3, 2), QTime(0, 5)));
            // The period form opens after the clock moved, so its start date shows the new day.
            press(screen, QStringLiteral("16"));
            press(screen, QStringLiteral("17"));
        });
        driver.when(QStringLiteral("Selecionar Periodo dos Lançamentos"), [&](QWidget& form) {
            firstDate = fieldShown(form, QStringLiteral("VDATAINI"));
            // Codes 6 and 8 fill the name labels with the long register names.
            typeAndEnter(form, QStringLiteral("OCODIHIS"), QStringLiteral("6"));
            typeAndEnter(form, QStringLiteral("OCODICON"), QStringLiteral("8"));
            for (const QString& name : {QStringLiteral("ONOMEHIS"), QStringLiteral("ONOMECON")}) {
                auto& label = child<QLabel>(form, name);
                names[name] = label.text();
                // A label counts as whole when it is at least as wide as its text needs and ends
                // inside the form.
                whole[name] = label.width() >= label.sizeHint().width() &&
                              label.geometry().right() < form.width();
            }
            press(form, QStringLiteral("&Cancela"));
        });
        CONSUCAI1();
        QCOMPARE(driver.pending(), std::size_t(0));
        // Today is taken when the period form opened, not when the screen did.
        QCOMPARE(firstDate, QStringLiteral("02/03/2024"));
        QCOMPARE(names[QStringLiteral("ONOMEHIS")].trimmed(), longHistory);
        QCOMPARE(names[QStringLiteral("ONOMECON")].trimmed(), longAccount);
        QVERIFY(whole[QStringLiteral("ONOMEHIS")]);
        QVERIFY(whole[QStringLiteral("ONOMECON")]);
    }

    void viewThenDeleteTheEntryUnderTheCursor()
    {
        QStringList viewShown;
        std::uint32_t afterDelete = 0;
        DialogDriver driver;
        driver.when(QStringLiteral("DLG_MOVICAIXA"), [&](QWidget& screen) {
            browseOf(screen).GoDown(); // record 3, whose history code is missing
            // 14 views the entry; its handler reads every label and leaves with Sair.
            press(screen, QStringLiteral("14"));
            // The Yes is queued before Excluir, whose confirmation appears during the press.
            boxes_->yes();
            press(screen, QStringLiteral("12"));
            // Read right after the delete: five rows become four.
            afterDelete = browseOf(screen).rowCount();
            press(screen, QStringLiteral("17"));
        });
        driver.when(QStringLiteral("Movimento do Livro Dudud - Visualizar"), [&](QWidget& view) {
            for (QLabel* label : view.findChildren<QLabel*>())
                viewShown << label->text().trimmed();
            press(view, QStringLiteral("&Sair"));
        });
        CONSUCAI1();
        QCOMPARE(driver.pending(), std::size_t(0));
        // The view shows the entry's own text even though its history code 777 has no register
        // row.
        for (const char* shown : {"15/01/2024", "777", "SEM CODIGO", "TEXTO", "Saída", "1,00", "001", "CONTAS DIVERSAS"})
            QVERIFY2(viewShown.contains(QString::fromUtf8(shown)), shown);
        const std::vector<gui::ShownBox> expected{
            {gui::BoxKind::YesNo, QStringLiteral("Deseja excluir este registro ? Operador "),
             QStringLiteral("Confirmação")}};
        QCOMPARE(boxes_->shown(), expected);
        QCOMPARE(afterDelete, 4u);
        QCOMPARE(sounds_->tones(), (std::vector<os::sound::Tone>{{1000, 1}, {2000, 1}}));
        // Opened again under the alias CHECK after the screen closed its tables, to read record 3
        // directly.
        QVERIFY(table::use(CompanyBook::bookPath(), "CHECK", table::OpenMode::Shared));
        table::current()->goTo(3);
        // The record is still reachable by number and is only flagged as deleted.
        QVERIFY(table::current()->deleted());
        table::closeAll();
    }

    void refusedAppendSaysSoAndKeepsTheFormsValues()
    {
        // Another station locks the whole book file, so this station's append is refused.
        vz::test::OtherStation other(CompanyBook::bookPath(), table::OpenMode::Shared,
                                     [](table::WorkArea& area) { return area.flock(); });
        QVERIFY(other.granted());
        QString amountAgain;
        DialogDriver driver;
        includeOnceFromTheScreen(driver);
        driver.when(QStringLiteral("Movimento do Livro Dudud - Incluir"), [](QWidget& form) {
            typeAndEnter(form, QStringLiteral("OCODIHIS"), QStringLiteral("5"));
            // "7,5" is shown back as 7,50 when the form reopens.
            typeAndEnter(form, QStringLiteral("OVALORMO"), QStringLiteral("7,5"));
            typeAndEnter(form, QStringLiteral("OCODICON"), QStringLiteral("1"));
            press(form, QStringLiteral("&Ok"));
        });
        // After the refusal the form comes back holding what was typed; this pass reads the amount
        // and cancels.
        driver.when(QStringLiteral("Movimento do Livro Dudud - Incluir"), [&](QWidget& form) {
            amountAgain = fieldShown(form, QStringLiteral("OVALORMO"));
            press(form, QStringLiteral("&Cancela"));
        });
        CONSUCAI1();
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(amountAgain.trimmed(), QStringLiteral("7,50"));
        QCOMPARE(boxes_->shown().size(), std::size_t(1));
        QCOMPARE(boxes_->shown().front().kind, gui::BoxKind::Info);
        // One Info box, whose text begins with the refusal message.
        QVERIFY(boxes_->shown().front().text.startsWith(QStringLiteral("O lançamento não foi gravado")));
        other.release();
        // Five entries and no 750-cent amount: nothing from the refused pass reached the table.
        QCOMPARE(CompanyBook::recordCount(), 5u);
        for (std::uint32_t r = 1; r <= 5; ++r)
            QVERIFY(CompanyBook::stored(r).cents != 750);
    }

    void bookHeldExclusivelyElsewhereDoesNotOpenTheScreen()
    {
        // An exclusive open elsewhere makes the screen refuse to start.
        vz::test::OtherStation other(CompanyBook::bookPath(), table::OpenMode::Exclusive);
        QVERIFY(other.granted());
        CONSUCAI1();
        const std::vector<gui::ShownBox> expected{
            {gui::BoxKind::Info, QStringLiteral("Arquivo está em uso em modo exclusivo"), QStringLiteral("Informação")}};
        // Only the info box appears, and no table is left open.
        QCOMPARE(boxes_->shown(), expected);
        QVERIFY(!table::area("his"));
        QVERIFY(!table::area("cai"));
    }

private:
    // One book per test function, made in init and dropped last in cleanup.
    std::unique_ptr<CompanyBook> book_;
    // Records the message boxes shown and answers them with the replies a test queues.
    std::unique_ptr<gui::BoxScript> boxes_;
    // Records each tone the code plays.
    std::unique_ptr<os::sound::Recorder> sounds_;
};

} // namespace vz::entries::test

// Builds the application object and runs every private slot as a test, with init and cleanup
// around each one.
QTEST_MAIN(vz::entries::test::TestMovementScreen)
#include "tst_consucai.moc"
