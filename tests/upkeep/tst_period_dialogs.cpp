// The dialogs of the period close and restore and of the character converter,
// driven on the offscreen platform: dates refused empty, Cancela and Sair
// changing nothing, Ok running the work, the message and the rebuild.
#include "period_helper.h"
#include "support/dialog_controls.h"
#include "support/dialog_driver.h"

#include "platform/gui/boxscript.h"
#include "platform/table/engine.h"
#include "upkeep/character_converter.h"
#include "upkeep/period_screens.h"

#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QTest>

namespace vz::upkeep::test {

using namespace vz::data;
using namespace vz::data::test;

using vz::test::child;
using vz::test::DialogDriver;
using vz::test::pressByMnemonic;
using vz::test::typeAndLeave;

namespace {

const QString kCloseTitle = QStringLiteral("Gera Backup do Período");
const QString kRestoreTitle = QStringLiteral("Restarurar Backup do Período");

// The data folder of the tests as a Qt Test fixture.
struct Folder : PeriodTest {
    void TestBody() override {}
    using PeriodTest::SetUp;
    using PeriodTest::TearDown;
    using PeriodTest::makeBook;
    using PeriodTest::book;
    using PeriodTest::backup;
    using PeriodTest::bookFile;
};

const std::vector<Row> kBook = {entry("20240110", "E", "100.00", "E1"), entry("20240105", "S", "30.50", "S1"),
                                entry("20240301", "S", "500.00", "S2")};

std::size_t recordsOf(const std::filesystem::path& table) { return readRows(table).size(); }

// The buttons of the progress box titled so (the box with a meter), or
// nothing when no such box is there.
std::optional<QStringList> buttonsOfBox(const QString& title);

// Looks for that box at each round of window messages, as the work under it
// lets them through, until found or `rounds` have passed.
void lookForBox(const QString& title, std::optional<QStringList>& buttons, int rounds)
{
    QTimer::singleShot(0, [&buttons, title, rounds] {
        buttons = buttonsOfBox(title);
        if (!buttons && rounds > 0)
            lookForBox(title, buttons, rounds - 1);
    });
}

std::optional<QStringList> buttonsOfBox(const QString& title)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowTitle() != title || !window->findChild<QWidget*>(QStringLiteral("meter")))
            continue;
        QStringList texts;
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
            texts << button->text();
        return texts;
    }
    return std::nullopt;
}

} // namespace

class TestPeriodDialogs : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder_ = std::make_unique<Folder>();
        folder_->SetUp();
        folder_->makeBook(kBook, {{{"CODIHIS", "001"}, {"NOMEHIS", "N\xA7 nota"}}});
    }
    void cleanup()
    {
        folder_->TearDown();
        folder_.reset();
    }

    void closeRefusesAnEmptyDateThenClosesAndRebuilds()
    {
        gui::BoxScript boxes;
        DialogDriver driver;
        QString shownFirst;
        bool keptOpen = false;
        driver.when(kCloseTitle, [&](QWidget& dialog) {
            shownFirst = child<QLineEdit>(dialog, QStringLiteral("DATA1")).text();
            pressByMnemonic(dialog, QStringLiteral("&Ok"), Qt::Key_O); // "Até" still empty
            keptOpen = dialog.isVisible();
            typeAndLeave(dialog, QStringLiteral("DATA2"), QStringLiteral("31012024"));
            pressByMnemonic(dialog, QStringLiteral("&Ok"), Qt::Key_O);
        });

        GERAPER1();

        QCOMPARE(driver.pending(), 0u);
        QCOMPARE(shownFirst, QStringLiteral("05/01/2024"));
        QVERIFY(keptOpen);
        QCOMPARE(namesOf(folder_->book()), std::vector<std::string>{"S2"});
        QCOMPARE(carriedOf(folder_->book()).size(), 1u);
        // Packed by the rebuild: the moved entries are gone from the file.
        QCOMPARE(recordsOf(folder_->bookFile()), 2u);
        QCOMPARE(boxes.shown().size(), 3u);
        // The entries move under the progress box, then the balance, then the rebuild.
        QCOMPARE(boxes.shown()[0].kind, gui::BoxKind::Meter);
        QCOMPARE(boxes.shown()[0].title, kCloseTitle);
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("Movendo os lançamentos..."));
        QCOMPARE(boxes.shown()[1].kind, gui::BoxKind::Alert);
        QCOMPARE(boxes.shown()[1].text, QStringLiteral("Data Final:31/01/2024 Saldo Final:     69,50"));
        QCOMPARE(boxes.shown()[1].title, QStringLiteral("Informação"));
        QCOMPARE(boxes.shown()[2].kind, gui::BoxKind::Meter);
        QCOMPARE(table::current(), nullptr);
    }

    // The entries move under a progress box that offers nothing to press: the
    // move never stops midway, so a Cancel there would be a button that does nothing.
    void movingBoxOffersNoButton()
    {
        gui::BoxScript boxes;
        DialogDriver driver;
        std::optional<QStringList> buttons;
        driver.when(kCloseTitle, [&](QWidget& dialog) {
            typeAndLeave(dialog, QStringLiteral("DATA2"), QStringLiteral("31012024"));
            pressByMnemonic(dialog, QStringLiteral("&Ok"), Qt::Key_O);
            lookForBox(kCloseTitle, buttons, 1000);
        });

        GERAPER1();

        QVERIFY(buttons.has_value());
        QCOMPARE(*buttons, QStringList());
        QCOMPARE(namesOf(folder_->book()), std::vector<std::string>{"S2"});
    }

    void restoreCancelledChangesNothingThenOkBringsAllBack()
    {
        gui::BoxScript boxes;
        DialogDriver driver;
        driver.when(kCloseTitle, [](QWidget& dialog) {
            typeAndLeave(dialog, QStringLiteral("DATA2"), QStringLiteral("31122024"));
            pressByMnemonic(dialog, QStringLiteral("&Ok"), Qt::Key_O);
        });
        GERAPER1();
        const std::vector<Row> closed = folder_->book();

        QString shownLast;
        driver.when(kRestoreTitle, [&](QWidget& dialog) {
            shownLast = child<QLineEdit>(dialog, QStringLiteral("DATA2")).text();
            pressByMnemonic(dialog, QStringLiteral("&Cancela"), Qt::Key_C);
        });
        RESTPER1();
        QCOMPARE(shownLast, QStringLiteral("01/03/2024"));
        QCOMPARE(folder_->book(), closed);

        driver.when(kRestoreTitle, [](QWidget& dialog) { pressByMnemonic(dialog, QStringLiteral("&Ok"), Qt::Key_O); });
        RESTPER1();
        QCOMPARE(driver.pending(), 0u);
        QCOMPARE(namesOf(folder_->book()), namesOf(kBook));
        QVERIFY(carriedOf(folder_->book()).empty());
        QVERIFY(folder_->backup().empty());
    }

    void converterRunsOnlyAfterOk()
    {
        gui::BoxScript boxes;
        DialogDriver driver;
        driver.when(QStringLiteral("Conversos Caracteres"),
                    [](QWidget& dialog) { pressByMnemonic(dialog, QStringLiteral(" &Sair "), Qt::Key_S); });
        QVERIFY(!CONVCARA1());
        QCOMPARE(table::current(), nullptr);
        QCOMPARE(readRows(dataFolder() / "HISTORIC.DBF")[0].at("NOMEHIS"), std::string("N\xA7 nota"));

        driver.when(QStringLiteral("Conversos Caracteres"),
                    [](QWidget& dialog) { pressByMnemonic(dialog, QStringLiteral(" &Ok "), Qt::Key_O); });
        QCOMPARE(CONVCARA1(), std::optional<bool>(true));
        QVERIFY(table::area("cai") && table::area("his")); // left open for the next feature
        table::closeAll();
        QCOMPARE(readRows(dataFolder() / "HISTORIC.DBF")[0].at("NOMEHIS"), std::string("N. NOTA"));
        QCOMPARE(driver.pending(), 0u);
        QVERIFY(boxes.shown().empty());
    }

private:
    std::filesystem::path dataFolder() const { return std::filesystem::current_path(); }
    std::unique_ptr<Folder> folder_;
};

} // namespace vz::upkeep::test

QTEST_MAIN(vz::upkeep::test::TestPeriodDialogs)
#include "tst_period_dialogs.moc"
