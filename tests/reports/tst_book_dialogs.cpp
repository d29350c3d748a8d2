// The page counter dialog and the official book's entry function driven on
// the offscreen platform: the value shown and stored, the refused lock, and
// the official book's dialog, print dialog and write-back on the object path.
#include "data/table_defs.h"
#include "platform/gui/boxscript.h"
#include "platform/print/print_script.h"
#include "platform/table/engine.h"
#include "report_book_helper.h"
#include "reports/book_reports.h"
#include "reports/page_counter.h"
#include "shell/sessao.h"
#include "shell/texts.h"
#include "support/dialog_controls.h"
#include "support/dialog_driver.h"
#include "support/other_station.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

namespace vz::reports::test {

using vz::test::DialogDriver;
using vz::test::press;

const QString kPageCounter = QStringLiteral("Controle de Página");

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
        const std::vector<gui::ShownBox> expected{{gui::BoxKind::Info, shell::kExclusiveInUse, shell::kInformation}};
        QCOMPARE(boxes_->shown(), expected);
    }

    void officialBookFromItsDialogOnTheObjectPath()
    {
        ReportBook::setStoredPages(12);
        ReportBook::addEntries({{"20160502", "E", 1000, "001", "001", "HOJE", ""}});
        // The clock stands at 02/05/2016: the dialog's dates hold an entry.
        const QString pdf = QString::fromStdString((book_->root() / "book.pdf").string());
        const print::PrinterDevice laser{{}, {}, pdf, pdf, 1200};
        print::PrintScript printers(laser);
        printers.choose(laser);
        QString offered;
        DialogDriver driver;
        driver.when(QStringLiteral("Livro Dudud Oficial - Relatório"), [&](QWidget& dialog) {
            offered = vz::test::child<QLineEdit>(dialog, QStringLiteral("Ultima Folha Emitida")).text().trimmed();
            press(dialog, QStringLiteral("&Ok"));
        });
        CAIXAROF1();
        QVERIFY(table::current());
        QCOMPARE(QString::fromStdString(table::current()->alias()), QStringLiteral("CAI"));
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(offered, QStringLiteral("12"));
        QCOMPARE(shell::Sessao::TIPOREL.get(), QStringLiteral("J"));
        QCOMPARE(shell::Sessao::CTITULO.get(), QStringLiteral("Livro Dudud - Oficial"));
        QCOMPARE(ReportBook::storedPages(), 13);
        QVERIFY(table::area("cai") && table::area("his") && table::area("emp")); // left open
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

private:
    std::unique_ptr<ReportBook> book_;
    std::unique_ptr<gui::BoxScript> boxes_;
};

} // namespace vz::reports::test

QTEST_MAIN(vz::reports::test::TestBookDialogs)
#include "tst_book_dialogs.moc"
