// The lookups with their list dialogs, driven on the offscreen platform: a
// missing code opens the list after the message, picks by Enter and double
// click, "&Sair", the searches, the order box and the history list's buttons.

#include "platform/gui/boxscript.h"
#include "platform/gui/browse.h"
#include "platform/os/sound.h"
#include "registers/company_lookup.h"
#include "registers/account_lookup.h"
#include "registers/history_lookup.h"
#include "support/dialog_controls.h"
#include "support/dialog_driver.h"
#include "support/shared_registers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <optional>

namespace vz::registers {

using test::SharedRegisters;
using vz::test::DialogDriver;
using vz::test::press;

namespace {

// Stands in for a calling form: code and name are bound through gui::bindVar, and password records
// what the lookup's callback reports. nullopt means the callback never ran, which is how the
// account test tells it apart.
struct Buffers {
    QString code;
    QString name;
    std::optional<bool> password;

    LookupCaller caller(QWidget* codeControl = nullptr)
    {
        // The lambda captures this, so the Buffers must outlive any use of the LookupCaller.
        // codeControl is the widget that gets the focus after a pick.
        return {gui::bindVar(code), gui::bindVar(name), codeControl, nullptr, [this](bool has) { password = has; }};
    }
};

// The browse is found by its object name "browse" and dereferenced with no null check, so every
// dialog passed here must have one.
gui::TXBrowse& browseOf(QWidget& dialog) { return *dialog.findChild<gui::TXBrowse*>(QStringLiteral("browse")); }

// Collects the trimmed cell of one column for each row the browse reports, top row first.
QStringList column(QWidget& dialog, int col)
{
    gui::TXBrowse& browse = browseOf(dialog);
    QStringList cells;
    for (int row = 0; row < browse.rowCount(); ++row)
        cells << browse.cellText(row, col).trimmed();
    return cells;
}

// Keys go to the browse itself, where Down, End and Return move or pick.
void key(QWidget& dialog, Qt::Key k) { QTest::keyClick(&browseOf(dialog), k); }

void doubleClickRow(QWidget& dialog, int row)
{
    gui::TXBrowse& browse = browseOf(dialog);
    const int height = browse.fontMetrics().height();
    // Skips a header of one font height plus 6 pixels, then steps row lines of height + 4 and aims
    // at the middle of one. With height 12, row 1 gives 12 + 6 + 16 + 8 = 42.
    const int y = height + 6 + row * (height + 4) + (height + 4) / 2;
    QTest::mouseDClick(browse.viewport(), Qt::LeftButton, {}, QPoint(20, y));
}

const QString kInformation = QStringLiteral("Informação");

} // namespace

// Qt Test calls init before and cleanup after each slot, so every test gets fresh tables, boxes
// and sounds.
class TestLookupList : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder_ = std::make_unique<SharedRegisters>();
        // Company 07's SENHAEM is non-blank, so its lookups report a password, while 12 has none.
        // The tests also see the seeds 01 EMPRESA DEMONSTRACAO and 001 CONTAS DIVERSAS.
        SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "07"}, {"RASOEMP", "ALFA COMERCIO"}, {"SENHAEM", "X"}});
        SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "12"}, {"RASOEMP", "BETA SERVICOS"}});
        SharedRegisters::add(data::CONTAS(), {{"CODICON", "010"}, {"NOMECON", "BANCO"}});
        SharedRegisters::add(data::HISTORIC(), {{"CODIHIS", "001"}, {"NOMEHIS", "VENDAS"}});
        SharedRegisters::openAll();
        boxes_ = std::make_unique<gui::BoxScript>();
        sounds_ = std::make_unique<os::sound::Recorder>();
    }

    void cleanup()
    {
        // History register actions a test installed are cleared first, so they cannot reach the
        // next test. The rest is torn down in reverse order of creation, with the folder last.
        setHistoryRegisterActions({});
        sounds_.reset();
        boxes_.reset();
        folder_.reset();
    }

    // "3" pads to 03, which is not on file, so CHECKEMP alerts and then opens the list. In name
    // order the rows are ALFA (07), BETA (12) and EMPRESA (01), so Down then Return picks 12,
    // which has no password.
    void missingCompanyOpensTheListAfterTheMessage()
    {
        QStringList names;
        QString orderShown;
        DialogDriver driver;
        driver.when(QStringLiteral("Consulta de Empresas"), [&](QWidget& dialog) {
            names = column(dialog, 1);
            orderShown = dialog.findChild<QComboBox*>(QStringLiteral("TORDEM"))->currentText();
            key(dialog, Qt::Key_Down);
            key(dialog, Qt::Key_Return);
        });
        Buffers buffers{QStringLiteral("3"), {}, {}};
        QVERIFY(CHECKEMP(buffers.caller()));
        // Zero pending means the dialog appeared and its handler ran.
        QCOMPARE(driver.pending(), std::size_t(0));
        const std::vector<gui::ShownBox> expected{
            {gui::BoxKind::Alert, QStringLiteral("Atenção, Código não localizado !!!, Será Aberto a Consulta !!!"),
             kInformation}};
        QCOMPARE(boxes_->shown(), expected);
        // In name order, the list's first order for companies.
        QCOMPARE(names, (QStringList{"ALFA COMERCIO", "BETA SERVICOS", "EMPRESA DEMONSTRACAO"}));
        QCOMPARE(orderShown, QStringLiteral("Nome"));
        QCOMPARE(buffers.code, QStringLiteral("12"));
        QCOMPARE(buffers.name.trimmed(), QStringLiteral("BETA SERVICOS"));
        QCOMPARE(buffers.password, std::optional<bool>(false));
    }

    void foundCompanyOpensNoList()
    {
        DialogDriver driver;
        driver.when(QStringLiteral("Consulta de Empresas"), [](QWidget& dialog) { press(dialog, "&Sair"); });
        // "7" pads to 07, which exists, so no list opens: the handler stays pending and no box is
        // shown.
        Buffers buffers{QStringLiteral("7"), {}, {}};
        QVERIFY(CHECKEMP(buffers.caller()));
        QCOMPARE(driver.pending(), std::size_t(1));
        QCOMPARE(buffers.code, QStringLiteral("07"));
        QCOMPARE(buffers.password, std::optional<bool>(true));
        QVERIFY(boxes_->shown().empty());
    }

    void sairFromTheCompanyListChangesNothing()
    {
        DialogDriver driver;
        driver.when(QStringLiteral("Consulta de Empresas"), [](QWidget& dialog) {
            key(dialog, Qt::Key_Down);
            press(dialog, "&Sair");
        });
        // PESQEMP opens the list without checking a code. Leaving by "&Sair" after a move keeps
        // every buffer, including the password flag.
        Buffers buffers{QStringLiteral("07"), QStringLiteral("ALFA"), true};
        QVERIFY(PESQEMP(true, buffers.caller()));
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(buffers.code, QStringLiteral("07"));
        QCOMPARE(buffers.name, QStringLiteral("ALFA"));
        QCOMPARE(buffers.password, std::optional<bool>(true));
    }

    void doubleClickGivesTheListsArgument_data()
    {
        QTest::addColumn<bool>("argument");
        QTest::newRow("true picks") << true;
        QTest::newRow("false does not") << false;
    }

    void doubleClickGivesTheListsArgument()
    {
        QFETCH(bool, argument);
        DialogDriver driver;
        // Row 1 in name order is BETA SERVICOS, code 12.
        driver.when(QStringLiteral("Consulta de Empresas"), [](QWidget& dialog) { doubleClickRow(dialog, 1); });
        Buffers buffers{QStringLiteral("  "), {}, {}};
        QVERIFY(PESQEMP(argument, buffers.caller()));
        QCOMPARE(driver.pending(), std::size_t(0));
        // Only a true argument copies the picked row into the caller's buffers.
        QCOMPARE(buffers.code, argument ? QStringLiteral("12") : QStringLiteral("  "));
        // The table stays on the row double-clicked either way.
        QCOMPARE(currentCode(companyLookup()), QStringLiteral("12"));
    }

    void codeSearchPutsTheCompanyListInNumberOrder()
    {
        // Answers the Get prompt that the "&Numero" search shows.
        boxes_->ok(QStringLiteral("7"));
        QString orderShown;
        QStringList codes;
        DialogDriver driver;
        driver.when(QStringLiteral("Consulta de Empresas"), [&](QWidget& dialog) {
            press(dialog, "&Numero");
            orderShown = dialog.findChild<QComboBox*>(QStringLiteral("TORDEM"))->currentText();
            // The browse is sent to the top before reading, so the column starts at the first
            // record.
            browseOf(dialog).GoTop();
            codes = column(dialog, 0);
            key(dialog, Qt::Key_Return);
        });
        Buffers buffers;
        QVERIFY(PESQEMP(true, buffers.caller()));
        QCOMPARE(boxes_->shown().at(0),
                 (gui::ShownBox{gui::BoxKind::Get, QStringLiteral("Digite o Nº da empresa"), QStringLiteral("Procura")}));
        QCOMPARE(sounds_->tones(), (std::vector<os::sound::Tone>{{1000, 1}, {2000, 1}}));
        QCOMPARE(orderShown, QStringLiteral("Nome"));
        // After the code search the rows read in number order and the area's order number is 1,
        // while the box still shows "Nome".
        QCOMPARE(codes, (QStringList{"01", "07", "12"}));
        QCOMPARE(selectRegister(companyLookup()).ordNumber(), 1);
    }

    void nameSearchInLowerCaseFindsAndPicks()
    {
        // Lowercase "beta" still finds BETA SERVICOS through the name search.
        boxes_->ok(QStringLiteral("beta"));
        DialogDriver driver;
        driver.when(QStringLiteral("Consulta de Empresas"), [](QWidget& dialog) {
            press(dialog, "No&me");
            key(dialog, Qt::Key_Return);
        });
        Buffers buffers;
        QVERIFY(PESQEMP(true, buffers.caller()));
        QCOMPARE(buffers.code, QStringLiteral("12"));
    }

    void cancelledSearchStaysPut()
    {
        // The search prompt is cancelled, so the list stays on the row Down reached: 010, the
        // second account. No tones sound.
        boxes_->cancel();
        DialogDriver driver;
        driver.when(QStringLiteral("Consulta de Contas"), [](QWidget& dialog) {
            key(dialog, Qt::Key_Down);
            press(dialog, "&Codigo");
            key(dialog, Qt::Key_Return);
        });
        Buffers buffers;
        QVERIFY(PESQCON(true, buffers.caller()));
        QCOMPARE(buffers.code, QStringLiteral("010"));
        QVERIFY(sounds_->tones().empty());
    }

    void orderBoxSwitchesTheList()
    {
        QStringList before;
        QStringList after;
        DialogDriver driver;
        driver.when(QStringLiteral("Consulta de Empresas"), [&](QWidget& dialog) {
            before = column(dialog, 0);
            auto* box = dialog.findChild<QComboBox*>(QStringLiteral("TORDEM"));
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Up); // "Nº Empresa"
            after = column(dialog, 0);
            press(dialog, "&Sair");
        });
        Buffers buffers;
        QVERIFY(PESQEMP(true, buffers.caller()));
        // Before the switch, name order gives ALFA 07, BETA 12, then EMPRESA 01.
        QCOMPARE(before, (QStringList{"07", "12", "01"}));
        QCOMPARE(after, (QStringList{"01", "07", "12"}));
        QCOMPARE(selectRegister(companyLookup()).ordNumber(), 1);
    }

    // A missing account alerts without the company's "will open the list" tail. The list opens on
    // the first account, and leaving by "&Sair" still fills the buffers from it.
    void missingAccountOpensTheListAtTheFirstAccount()
    {
        DialogDriver driver;
        driver.when(QStringLiteral("Consulta de Contas"), [](QWidget& dialog) { press(dialog, "&Sair"); });
        Buffers buffers{QStringLiteral("999"), {}, {}};
        QVERIFY(CHECKCON(buffers.caller()));
        const std::vector<gui::ShownBox> expected{
            {gui::BoxKind::Alert, QStringLiteral("Atenção, Código não localizado !!!"), kInformation}};
        QCOMPARE(boxes_->shown(), expected);
        QCOMPARE(buffers.code, QStringLiteral("001"));
        QCOMPARE(buffers.name.trimmed(), QStringLiteral("CONTAS DIVERSAS"));
        // The account lookup never calls the password callback, even though the caller supplies
        // one.
        QVERIFY(!buffers.password.has_value());
    }

    void pickedAccountGivesTheCodeFieldTheFocus()
    {
        QWidget form;
        form.setObjectName(QStringLiteral("form"));
        auto* code = new QLineEdit(&form);
        auto* other = new QLineEdit(&form);
        form.show();
        // Focus starts on the other field, so only the lookup can move it to the code field.
        other->setFocus();
        DialogDriver driver;
        driver.when(QStringLiteral("Consulta de Contas"), [](QWidget& dialog) {
            key(dialog, Qt::Key_End);
            key(dialog, Qt::Key_Return);
        });
        Buffers buffers;
        QVERIFY(PESQCON(true, buffers.caller(code)));
        QCOMPARE(buffers.code, QStringLiteral("010"));
        // Focus moves through the event loop once the window is active, so the check retries until
        // it passes or times out.
        form.activateWindow();
        QTRY_VERIFY(code->hasFocus());
    }

    void emptyRegisterGivesBlanks()
    {
        // All tables are closed before CONTAS is emptied and reopened on its own.
        table::closeAll();
        SharedRegisters::empty(data::CONTAS());
        SharedRegisters::open(data::CONTAS());
        int rows = -1;
        DialogDriver driver;
        driver.when(QStringLiteral("Consulta de Contas"), [&](QWidget& dialog) {
            rows = browseOf(dialog).rowCount();
            key(dialog, Qt::Key_Return);
        });
        Buffers buffers{QStringLiteral("5"), QStringLiteral("OLD"), {}};
        QVERIFY(CHECKCON(buffers.caller()));
        QCOMPARE(rows, 0);
        // Return on an empty list replaces the caller's values with a blank three-character code
        // and a blank name.
        QCOMPARE(buffers.code, QStringLiteral("   "));
        QVERIFY(buffers.name.trimmed().isEmpty());
    }

    void historyButtonsWithoutTheRegisterSaySo()
    {
        DialogDriver driver;
        driver.when(QStringLiteral("Consulta de Historicos"), [](QWidget& dialog) {
            press(dialog, "&Incluir");
            press(dialog, "&Alterar");
            press(dialog, "&Excluir");
            press(dialog, "&Sair");
        });
        Buffers buffers;
        QVERIFY(PESQHIS(true, buffers.caller()));
        const gui::ShownBox notAvailable{gui::BoxKind::Info, QStringLiteral("Rotina ainda não disponível nesta versão."),
                                         kInformation};
        // cleanup leaves no history register actions installed, so each of the three buttons shows
        // the same notice, and "&Sair" adds none.
        QCOMPARE(boxes_->shown(), (std::vector<gui::ShownBox>(3, notAvailable)));
    }

    void historyIncludedInTheListCanBePicked()
    {
        // The include action appends 050 and leaves it current, so Return on the list afterwards
        // picks it.
        setHistoryRegisterActions({.include = [] {
            // What the register's include leaves: the new record, current.
            table::WorkArea& area = selectRegister(historyLookup());
            QVERIFY(area.append());
            area.put("CODIHIS", table::Value("050"));
            area.put("NOMEHIS", table::Value("NOVO HISTORICO"));
            area.commit();
        }, .alter = {}, .remove = {}});
        QStringList shown;
        DialogDriver driver;
        driver.when(QStringLiteral("Consulta de Historicos"), [&](QWidget& dialog) {
            press(dialog, "&Incluir");
            shown = column(dialog, 1);
            key(dialog, Qt::Key_Return);
        });
        Buffers buffers;
        QVERIFY(PESQHIS(true, buffers.caller()));
        QVERIFY(shown.contains(QStringLiteral("NOVO HISTORICO")));
        QCOMPARE(buffers.code, QStringLiteral("050"));
        QCOMPARE(buffers.name.trimmed(), QStringLiteral("NOVO HISTORICO"));
    }

private:
    std::unique_ptr<SharedRegisters> folder_;
    std::unique_ptr<gui::BoxScript> boxes_;
    std::unique_ptr<os::sound::Recorder> sounds_;
};

} // namespace vz::registers

QTEST_MAIN(vz::registers::TestLookupList)
#include "tst_lookup_list.moc"
