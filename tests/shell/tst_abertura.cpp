// The opening dialog, the company password and the change of company, driven
// through the real dialogs on the offscreen platform.
#include "upkeep/program_end.h"
#include "data/company_password.h"
#include "platform/gui/boxscript.h"
#include "platform/gui/window.h"
#include "platform/os/sound.h"
#include "shell/abertura.h"
#include "shell/menu1.h"
#include "session/sessao.h"
#include "support/dialog_controls.h"
#include "support/dialog_driver.h"
#include "support/other_station.h"
#include "support/process_state.h"
#include "support/shared_registers.h"

#include <QAbstractButton>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <fstream>
#include <memory>
#include <sys/resource.h>

namespace vz::shell {

using registers::test::SharedRegisters;
using vz::test::child;
using vz::test::DialogDriver;
using vz::test::OtherStation;
using vz::test::press;
using vz::test::typeAndLeave;

namespace {

// The session holds company names padded with blanks to 50 characters, so the expected names are
// padded the same way: "ALFA COMERCIO" has 13 characters and gets 37 blanks.
const QString kAlfa = QStringLiteral("ALFA COMERCIO").leftJustified(50);
const QString kBeta = QStringLiteral("BETA SERVICOS").leftJustified(50);

// Reads the label the opening dialog fills once the number field is left. The window must hold a
// QLabel named ORASOEMP.
QString shownName(QWidget& window) { return window.findChild<QLabel*>(QStringLiteral("ORASOEMP"))->text(); }

} // namespace

// Qt Test class: each private slot is a test, and Qt Test calls init before each one and cleanup
// after it. The tests share one company register holding companies 07, 12 and 30, and a session
// the tests reset.
class TestAbertura : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Made first, so the company records added below go into this test's own register.
        folder_ = std::make_unique<SharedRegisters>();
        // Clears what the previous test left in the session, such as the chosen number and the
        // password flag.
        session::Sessao::reset();
        // Company 07 keeps its password through data::protect. The prompt rows below show
        // lower-case "segredo" being accepted for it.
        SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "07"},
                                                {"RASOEMP", "ALFA COMERCIO"},
                                                {"SENHAEM", QString::fromLatin1(data::protect("SEGREDO").c_str())}});
        // Company 12 has no SENHAEM, so choosing it clears the password flag and shows no prompt.
        SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "12"}, {"RASOEMP", "BETA SERVICOS"}});
        // Company 30 keeps its password as clear text. The prompt rows show it accepted in lower
        // case and in mixed case.
        SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "30"}, {"RASOEMP", "LEGADA"}, {"SENHAEM", "ABC"}});
        // Collects the message boxes and tones each test reads back, new for every test so counts
        // start at zero.
        boxes_ = std::make_unique<gui::BoxScript>();
        sounds_ = std::make_unique<os::sound::Recorder>();
        ended_ = false;
        // The program's end only sets ended_, so a test can see that Sair ended the run and still
        // continue.
        upkeep::setProgramEnd([this] { ended_ = true; });
    }

    void cleanup()
    {
        // Drops the hook first, since its lambda captures this. The recorders and the register
        // then go in the reverse order of creation.
        upkeep::setProgramEnd({});
        sounds_.reset();
        boxes_.reset();
        folder_.reset();
    }

    void typedSevenOpensCompanySeven()
    {
        // The dialog looks up companies in the register, so the register must open before the
        // dialog runs.
        QVERIFY(openCompanyRegister());
        QString nameAfterLeaving;
        DialogDriver driver;
        // Each handler runs once, when a window with that name appears. pending() counts the
        // handlers not yet used.
        driver.when(QStringLiteral("ABERTURA"), [&](QWidget& dialog) {
            typeAndLeave(dialog, QStringLiteral("ONUMREMP"), QStringLiteral("7"), Qt::Key_Tab);
            // Read between Tab and Ok, this shows the lookup runs when the field is left, not only
            // at Ok.
            nameAfterLeaving = shownName(dialog);
            press(dialog, QStringLiteral("&Ok"));
        });
        QVERIFY(runCompanyDialog(CompanyDialog::Opening));
        QCOMPARE(driver.pending(), std::size_t(0));
        // "7" typed is stored as "07", so numbers are kept two digits wide with a leading zero.
        QCOMPARE(session::Sessao::VNUMREMP.get(), QStringLiteral("07"));
        QCOMPARE(session::Sessao::VRASOEMP.get(), kAlfa);
        QCOMPARE(nameAfterLeaving, kAlfa);
        QVERIFY(session::Sessao::TEMSENHA.get());
        QVERIFY(boxes_->shown().empty());
    }

    void companyTypedAfterOneWithPasswordOpensWithoutPrompt()
    {
        QVERIFY(openCompanyRegister());
        bool flagAfterSeven = false;
        DialogDriver driver;
        driver.when(QStringLiteral("ABERTURA"), [&](QWidget& dialog) {
            typeAndLeave(dialog, QStringLiteral("ONUMREMP"), QStringLiteral("07"), Qt::Key_Tab);
            // Sampled after 07 and before 12, so the test can show that leaving the field sets the
            // flag and that choosing 12 clears it.
            flagAfterSeven = session::Sessao::TEMSENHA.get();
            typeAndLeave(dialog, QStringLiteral("ONUMREMP"), QStringLiteral("12"), Qt::Key_Tab);
            press(dialog, QStringLiteral("&Ok"));
        });
        // This handler should stay unused: company 12 has no password, so ENTRADA shows no prompt.
        driver.when(QStringLiteral("SENHA"), [](QWidget& dialog) { press(dialog, QStringLiteral(" &Sair ")); });
        QVERIFY(runCompanyDialog(CompanyDialog::Opening));
        QVERIFY(flagAfterSeven);
        QCOMPARE(session::Sessao::VNUMREMP.get(), QStringLiteral("12"));
        QVERIFY(!session::Sessao::TEMSENHA.get());
        QVERIFY(confirmChosenCompany());
        QVERIFY(ENTRADA());
        QCOMPARE(driver.pending(), std::size_t(1)); // no prompt was shown
        QVERIFY(!ended_);
    }

    void passwordPrompt_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("attempts"); // typed texts; "<esc>" closes the prompt with Escape
        QTest::addColumn<int>("wrongAttempts");
        // Each row gives a company, the texts typed at the successive prompts, and how many of
        // them fail. For example, "wrong, then right" gives one failure, so one box and two tones.
        QTest::newRow("right") << "07" << QStringList{"segredo"} << 0;
        QTest::newRow("wrong, then right") << "07" << QStringList{"errado", "segredo"} << 1;
        QTest::newRow("legacy clear value") << "30" << QStringList{"abc"} << 0;
        QTest::newRow("clear value differs in case") << "30" << QStringList{"abd", "Abc"} << 1;
        // Escape shows the same box and tones as a wrong password, and the prompt comes back.
        QTest::newRow("escape counts as ok") << "07" << QStringList{"<esc>", "segredo"} << 1;
    }

    void passwordPrompt()
    {
        QFETCH(QString, number);
        QFETCH(QStringList, attempts);
        QFETCH(int, wrongAttempts);
        QVERIFY(openCompanyRegister());
        session::Sessao::VNUMREMP.set(number);
        QVERIFY(confirmChosenCompany());
        QVERIFY(session::Sessao::TEMSENHA.get());

        DialogDriver driver;
        QList<bool> masked;
        // One handler is queued per attempt. Each new prompt uses the next one, so the prompt must
        // reappear exactly once after each failure.
        for (const QString& attempt : attempts) {
            driver.when(QStringLiteral("SENHA"), [&masked, attempt](QWidget& dialog) {
                QLineEdit& edit = child<QLineEdit>(dialog, QStringLiteral("VSENHA"));
                // Records the echo mode at every showing, so every prompt must hide what is typed.
                masked << (edit.echoMode() == QLineEdit::Password);
                if (attempt == QStringLiteral("<esc>")) {
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                    return;
                }
                edit.setFocus();
                QTest::keyClicks(&edit, attempt);
                press(dialog, QStringLiteral(" &Ok "));
            });
        }
        QVERIFY(ENTRADA());
        QVERIFY(!ended_);
        QCOMPARE(driver.pending(), std::size_t(0));
        QVERIFY(!masked.contains(false));

        // Each failed attempt adds the same Info box. Note that the title here is in lower case.
        std::vector<gui::ShownBox> expected(
            wrongAttempts,
            {gui::BoxKind::Info, QStringLiteral("Senha digitada não confere !!! "), QStringLiteral("informação")});
        QCOMPARE(boxes_->shown(), expected);
        // Each failure sounds two tones, the first at 1000 for 1.
        QCOMPARE(sounds_->tones().size(), std::size_t(2 * wrongAttempts));
        if (wrongAttempts > 0)
            QCOMPARE(sounds_->tones().front(), (os::sound::Tone{1000, 1}));
    }

    void sairEndsTheProgram()
    {
        QVERIFY(openCompanyRegister());
        session::Sessao::VNUMREMP.set(QStringLiteral("07"));
        QVERIFY(confirmChosenCompany());
        DialogDriver driver;
        driver.when(QStringLiteral("SENHA"), [](QWidget& dialog) { press(dialog, QStringLiteral(" &Sair ")); });
        // Sair makes the company open fail and calls the program end, before any company data is
        // touched.
        QVERIFY(!openChosenCompany());
        QVERIFY(ended_);
        QVERIFY(!session::Sessao::TEMSENHA.get());
        // Nothing of the company was touched.
        QVERIFY(session::Sessao::TEMP.get().isEmpty());
        QVERIFY(!std::filesystem::exists(folder_->dataFolder() / "EMP07"));
    }

    // The flag the lookup leaves may be stale (Ok reached without leaving the
    // field): the record decides when Ok is pressed.
    void passwordDecidedFromTheRecordAtOk()
    {
        QVERIFY(openCompanyRegister());
        // Number typed with a trailing blank and a flag left stale. Confirming normalises "7 " to
        // "07" and reads the flag from the record.
        session::Sessao::VNUMREMP.set(QStringLiteral("7 "));
        session::Sessao::TEMSENHA.set(false);
        QVERIFY(confirmChosenCompany());
        QCOMPARE(session::Sessao::VNUMREMP.get(), QStringLiteral("07"));
        QVERIFY(session::Sessao::TEMSENHA.get());

        // Company 12 has no password, so a stale true flag has to be cleared.
        session::Sessao::VNUMREMP.set(QStringLiteral("12"));
        session::Sessao::TEMSENHA.set(true);
        QVERIFY(confirmChosenCompany());
        QVERIFY(!session::Sessao::TEMSENHA.get());
    }

    void blankNumberOnOkSaysSo()
    {
        QVERIFY(openCompanyRegister());
        // Blanks count as no number: confirmation fails and shows the Info box below.
        session::Sessao::VNUMREMP.set(QStringLiteral("  "));
        QVERIFY(!confirmChosenCompany());
        const std::vector<gui::ShownBox> expected{
            {gui::BoxKind::Info, QStringLiteral("Numero está em branco, selecione uma empresa para acessar !!!"),
             QStringLiteral("Informação")}};
        QCOMPARE(boxes_->shown(), expected);
    }

    void changeOfCompanyCancelledThenConfirmed()
    {
        struct Seen {
            QString title;
            QString temp;
            QString number;
        };
        Seen afterOpening, afterCancel, afterChange;
        // Queues the answer to the confirmation asked when the main window closes, so closing it
        // ends ABERTURA1.
        boxes_->yes(); // "Deseja Sair do Sistema?"

        DialogDriver driver;
        driver.when(QStringLiteral("ABERTURA"), [](QWidget& dialog) {
            typeAndLeave(dialog, QStringLiteral("ONUMREMP"), QStringLiteral("12"), Qt::Key_Tab);
            press(dialog, QStringLiteral("&Ok"));
        });
        // While the main window is up, runs the change of company twice and reads the title,
        // company folder and number after each.
        driver.when(QStringLiteral("OWND"), [&](QWidget& window) {
            const auto seen = [&window] {
                return Seen{window.windowTitle(), session::Sessao::TEMP.get(), session::Sessao::VNUMREMP.get()};
            };
            afterOpening = seen();
            ABERTURA2(); // cancelled below
            afterCancel = seen();
            ABERTURA2(); // company 07, with its password
            afterChange = seen();
            window.close();
        });
        // The two MUDAEMPRESA handlers are used in order. In the first, 30 is typed and then
        // Escape leaves, so nothing may change.
        driver.when(QStringLiteral("MUDAEMPRESA"), [](QWidget& dialog) {
            typeAndLeave(dialog, QStringLiteral("ONUMREMP"), QStringLiteral("30"), Qt::Key_Tab);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        // The second picks 7, which has a password, so the SENHA handler below answers that
        // prompt.
        driver.when(QStringLiteral("MUDAEMPRESA"), [](QWidget& dialog) {
            typeAndLeave(dialog, QStringLiteral("ONUMREMP"), QStringLiteral("7"), Qt::Key_Tab);
            press(dialog, QStringLiteral("&Ok"));
        });
        driver.when(QStringLiteral("SENHA"), [](QWidget& dialog) {
            QLineEdit& edit = child<QLineEdit>(dialog, QStringLiteral("VSENHA"));
            edit.setFocus();
            QTest::keyClicks(&edit, QStringLiteral("segredo"));
            press(dialog, QStringLiteral(" &Ok "));
        });

        // Runs the opening dialog, then the main window until it closes.
        ABERTURA1();
        QCOMPARE(driver.pending(), std::size_t(0));
        // The title is this prefix, the two-digit number, one blank and the padded name.
        const QString system = QStringLiteral("Vazezar Edura Duvav - ");
        QCOMPARE(afterOpening.title, system + QStringLiteral("12 ") + kBeta);
        QCOMPARE(afterOpening.temp, QStringLiteral("EMP12"));
        QCOMPARE(afterCancel.title, afterOpening.title);
        QCOMPARE(afterCancel.temp, QStringLiteral("EMP12"));
        QCOMPARE(afterCancel.number, QStringLiteral("12"));
        QCOMPARE(afterChange.title, system + QStringLiteral("07 ") + kAlfa);
        QCOMPARE(afterChange.temp, QStringLiteral("EMP07"));
        QCOMPARE(session::Sessao::VRASOEMP.get(), kAlfa);
        // Opening company 07 makes its EMP07 folder in the data folder.
        QVERIFY(std::filesystem::exists(folder_->dataFolder() / "EMP07"));
        QVERIFY(!ended_);
        QVERIFY(table::current() == nullptr); // every table closed at the end
    }

    // The book of the chosen company cannot be read: the error goes up to the
    // feature guard and the current company stays whole.
    void changeToACompanyWithADamagedBookKeepsTheCurrentOne()
    {
        // The current company is set straight in the session, without the opening dialog.
        session::Sessao::VNUMREMP.set(QStringLiteral("01"));
        session::Sessao::VRASOEMP.set(QStringLiteral("EMPRESA DEMONSTRACAO"));
        session::Sessao::TEMP.set(QStringLiteral("EMP01"));
        std::filesystem::create_directories(folder_->dataFolder() / "EMP12");
        // A two-byte file where company 12's book should be, so opening it raises a TableError.
        std::ofstream(folder_->dataFolder() / "EMP12" / "LIVCAIXA.DBF", std::ios::binary) << "\x03\x7E";
        DialogDriver driver;
        driver.when(QStringLiteral("MUDAEMPRESA"), [](QWidget& dialog) {
            typeAndLeave(dialog, QStringLiteral("ONUMREMP"), QStringLiteral("12"), Qt::Key_Tab);
            press(dialog, QStringLiteral("&Ok"));
        });

        // The error leaves ABERTURA2 and is not handled inside it.
        QVERIFY_THROWS_EXCEPTION(table::TableError, ABERTURA2());

        QCOMPARE(driver.pending(), std::size_t(0));
        // The session still names company 01, so the change applies nothing before the new
        // company's book is read.
        QCOMPARE(session::Sessao::VNUMREMP.get(), QStringLiteral("01"));
        QCOMPARE(session::Sessao::VRASOEMP.get(), QStringLiteral("EMPRESA DEMONSTRACAO"));
        QCOMPARE(session::Sessao::TEMP.get(), QStringLiteral("EMP01"));
    }

    void registerHeldExclusivelyElsewhere()
    {
        // Another station holds the register exclusively, so the change cannot open it.
        const OtherStation holder(SharedRegisters::tablePath(data::SEMPRE06()), table::OpenMode::Exclusive);
        QVERIFY(holder.granted());
        session::Sessao::VNUMREMP.set(QStringLiteral("12"));
        session::Sessao::VRASOEMP.set(kBeta);
        session::Sessao::TEMP.set(QStringLiteral("EMP12"));

        DialogDriver driver;
        // This handler should stay unused: the refusal comes before any dialog.
        driver.when(QStringLiteral("MUDAEMPRESA"), [](QWidget& dialog) { dialog.close(); });
        ABERTURA2();
        QCOMPARE(driver.pending(), std::size_t(1)); // no dialog
        const std::vector<gui::ShownBox> expected{
            {gui::BoxKind::Info, QStringLiteral("Arquivo está em uso em modo exclusivo"), QStringLiteral("Informação")}};
        QCOMPARE(boxes_->shown(), expected);
        QCOMPARE(session::Sessao::VNUMREMP.get(), QStringLiteral("12"));
        QCOMPARE(session::Sessao::VRASOEMP.get(), kBeta);
        QCOMPARE(session::Sessao::TEMP.get(), QStringLiteral("EMP12"));
    }

    void addressIsPaddedToFifteen()
    {
        const QString address = TCPIP();
        QCOMPARE(address.size(), 15);
        QVERIFY(!QHostAddress(address.trimmed()).isNull());
        QVERIFY(boxes_->shown().empty());
    }

    // A process that cannot make a socket (here: no descriptor left to it).
    void addressWithoutSocketsIsAnError()
    {
        // inChild runs the lambda in a separate process, so the descriptor limit set below does
        // not reach the test process.
        QVERIFY(vz::test::inChild([] {
            gui::BoxScript boxes;
            // Soft and hard limits of zero leave no descriptor for a socket.
            const rlimit none{0, 0};
            // If the limit cannot be set, the check fails rather than passing without the
            // condition.
            if (setrlimit(RLIMIT_NOFILE, &none) != 0)
                return false;
            const std::vector<gui::ShownBox> expected{
                {gui::BoxKind::Info, QStringLiteral("Erro na Autenticação de TCP/IP"), QStringLiteral("Informação")}};
            // Without a socket, TCPIP returns "#Error" and shows exactly one Info box.
            return TCPIP() == QStringLiteral("#Error") && boxes.shown() == expected;
        }));
    }

private:
    // Offline: the update check asks nobody.
    const vz::test::ScopedEnv offline_{"VAZEZAR_PUBLIC_TEST_HOST", "nowhere.invalid"};
    // Holds the test company register that init creates and cleanup drops. It also gives the data
    // folder where the EMP folders are made.
    std::unique_ptr<SharedRegisters> folder_;
    std::unique_ptr<gui::BoxScript> boxes_;
    std::unique_ptr<os::sound::Recorder> sounds_;
    // Set only by the program-end hook installed in init.
    bool ended_ = false;
};

} // namespace vz::shell

// Builds the application object and runs every private slot of TestAbertura.
QTEST_MAIN(vz::shell::TestAbertura)
#include "tst_abertura.moc"
