// The registers' screens and forms driven on the offscreen platform: the
// include form's generated, refused and cancelled codes, the company alter
// form's password field, the history forms run from the history lookup list,
// and the screen's buttons, order box and open failure.

#include "register_test_helper.h"

#include "data/company_password.h"
#include "platform/gui/boxscript.h"
#include "platform/print/print_script.h"
#include "platform/gui/browse.h"
#include "platform/os/sound.h"
#include "platform/table/engine.h"
#include "platform/text/codepage.h"
#include "registers/company_register.h"
#include "registers/history_lookup.h"
#include "registers/history_register.h"
#include "registers/register_records.h"
#include "session/sessao.h"
#include "support/dialog_controls.h"
#include "support/dialog_driver.h"
#include "support/other_station.h"
#include "support/print_preview_input.h"
#include "support/shared_registers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <map>
#include <memory>

namespace vz::registers {

using test::SharedRegisters;
using vz::test::child;
using vz::test::DialogDriver;
using vz::test::press;
using vz::test::pressByMnemonic;
using vz::test::typeAndLeave;
using vz::test::OtherStation;
using test::kConfirm;
using test::kUndo;
using test::Tones;

namespace {

const QString kInformation = QStringLiteral("Informação");

// Moves a choice box down by keys, as the operator does.
void choose(QWidget& dialog, const QString& box, int steps)
{
    // The box is found by name under the dialog, and gets the focus before the keys so the clicks
    // reach it.
    auto& combo = child<QComboBox>(dialog, box);
    combo.setFocus();
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(&combo, Qt::Key_Down);
}

// The include forms pressed by Alt+O straight from their code field.
struct IncludeForm {
    // Title of the include dialog that the driver waits for.
    const char* title;
    // Name of the code field inside that dialog.
    const char* codeField;
    // Opens the include form for its register.
    void (*run)();
    const RegisterDef& (*def)();
};
// The order of these entries is the form index used in the data table of
// altOFromTheCodeFieldRunsTheCodeRuleFirst: 0 companies, 1 accounts, 2 histories.
const IncludeForm kIncludeForms[] = {
    {"Cadastro de Empresas - Incluir", "Número", CAIXAEMP1INC, test::companies},
    {"Cadastro de Conta - Incluir", "Código", CONSUCON1INC, test::accounts},
    {"Cadastro de Histórico - Incluir", "Código", CONSUHIS1INC, test::histories},
};

std::string stored(const RegisterDef& def, const char* code, const char* field)
{
    // Seeking moves the register onto the record, and the field comes back as Windows-1252 bytes.
    // "<missing>" stands for a code with no record.
    if (!seekCode(def.fields, QString::fromLatin1(code)))
        return "<missing>";
    return text::toWindows1252(fieldText(def, field));
}

} // namespace

class TestRegisterScreen : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder_ = std::make_unique<SharedRegisters>();
        // Session values are reset so none carry over from an earlier test.
        session::Sessao::reset();
        // Records are only added here, and each test opens what it needs. The company seed is 01
        // EMPRESA DEMONSTRACAO, so companies are 01, 03 and 07.
        SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "03"}, {"RASOEMP", "TERCEIRA"}});
        SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "07"}, {"RASOEMP", "SETIMA"}, {"SIU1EMP", "SP"},
                                                {"SENHAEM", QString::fromLatin1(data::protect("SEGREDO"))}});
        // History 001 lets the "code in use" row of the history form refuse "1".
        SharedRegisters::add(data::HISTORIC(), {{"CODIHIS", "001"}, {"NOMEHIS", "VENDAS"}, {"TIPOMOV", "E"}});
        boxes_ = std::make_unique<gui::BoxScript>();
        sounds_ = std::make_unique<os::sound::Recorder>();
    }

    void cleanup()
    {
        sounds_.reset();
        boxes_.reset();
        folder_.reset();
    }

    void includeWithTheNumberLeftEmptyReservesTheNextAndSaves()
    {
        SharedRegisters::open(data::SEMPRE06());
        QString shownNumber;
        DialogDriver driver;
        driver.when(QStringLiteral("Cadastro de Empresas - Incluir"), [&](QWidget& dialog) {
            // Leaving the number field empty reserves the next number, one past 07, and shows it
            // as 08.
            typeAndLeave(dialog, QStringLiteral("Número"), {});
            shownNumber = child<QLineEdit>(dialog, QStringLiteral("Número")).text();
            typeAndLeave(dialog, QStringLiteral("Razão"), QStringLiteral("oitava ltda"));
            choose(dialog, QStringLiteral("Uf"), 2); // none, then PB, then PE
            typeAndLeave(dialog, QStringLiteral("Senha de Acesso"), QStringLiteral("abc"));
            // The password field echoes masked characters.
            QVERIFY(child<QLineEdit>(dialog, QStringLiteral("Senha de Acesso")).echoMode() == QLineEdit::Password);
            press(dialog, QStringLiteral("&Ok"));
        });
        CAIXAEMP1INC();
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(shownNumber, QStringLiteral("08"));
        QCOMPARE(sounds_->tones(), kConfirm);
        QVERIFY(boxes_->shown().empty());
        table::closeAll();
        SharedRegisters::open(data::SEMPRE06());
        QCOMPARE(QString::fromStdString(stored(companyRegister(), "08", "RASOEMP")).trimmed(),
                 QStringLiteral("OITAVA LTDA"));
        // The Uf field stores the two-letter state chosen in the box.
        QCOMPARE(stored(companyRegister(), "08", "SIU1EMP"), std::string("PE"));
        const std::string password = stored(companyRegister(), "08", "SENHAEM");
        QVERIFY(data::isProtected(password));
        // The typed "abc" is stored protected and matches "ABC", so the password is upper-cased
        // before it is protected.
        QVERIFY(data::matches(password, "ABC"));
    }

    void includeCancelReleasesTheReservedNumber()
    {
        SharedRegisters::open(data::SEMPRE06());
        DialogDriver driver;
        driver.when(QStringLiteral("Cadastro de Empresas - Incluir"), [](QWidget& dialog) {
            // Leaving the field empty reserves 08 before the form is cancelled.
            typeAndLeave(dialog, QStringLiteral("Número"), {});
            press(dialog, QStringLiteral("&Cancela"));
        });
        CAIXAEMP1INC();
        QCOMPARE(driver.pending(), std::size_t(0));
        // Cancel after a reservation sounds the undo tones.
        QCOMPARE(sounds_->tones(), kUndo);
        QCOMPARE(stored(companyRegister(), "08", "NUMREMP"), std::string("<missing>"));
        // 08 was never written and is still the next number, so cancelling released the
        // reservation.
        QCOMPARE(nextCode(companyRegister(), QStringLiteral("  ")), QStringLiteral("08"));
    }

    void typedNumberInUseIsRefusedAndCancelLeavesTheCompany()
    {
        SharedRegisters::open(data::SEMPRE06());
        QString kept;
        bool focusKept = false;
        DialogDriver driver;
        driver.when(QStringLiteral("Cadastro de Empresas - Incluir"), [&](QWidget& dialog) {
            // "3" pads to "03", which is in use, so the field keeps its text and the focus and an
            // alert is shown.
            typeAndLeave(dialog, QStringLiteral("Número"), QStringLiteral("3"));
            kept = child<QLineEdit>(dialog, QStringLiteral("Número")).text();
            focusKept = child<QLineEdit>(dialog, QStringLiteral("Número")).hasFocus();
            press(dialog, QStringLiteral("&Cancela"));
        });
        CAIXAEMP1INC();
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(kept, QStringLiteral("03"));
        QVERIFY(focusKept);
        const std::vector<gui::ShownBox> expected{
            {gui::BoxKind::Alert, QStringLiteral("Atenção codigo já existe !!!"), kInformation}};
        QCOMPARE(boxes_->shown(), expected);
        // Nothing was reserved, so the cancel sounds no undo tones, and 03 keeps its name.
        QVERIFY(sounds_->tones().empty());
        QCOMPARE(QString::fromStdString(stored(companyRegister(), "03", "RASOEMP")).trimmed(),
                 QStringLiteral("TERCEIRA"));
    }

    void altOFromTheCodeFieldRunsTheCodeRuleFirst_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("inUse");
        // Company codes pad to two digits and the others to three, so "9" becomes "09" and "12"
        // becomes "012".
        QTest::newRow("company, new number") << 0 << "9" << "09" << false;
        QTest::newRow("company, number in use") << 0 << "3" << "03" << true;
        QTest::newRow("account, new code") << 1 << "12" << "012" << false;
        QTest::newRow("account, code in use") << 1 << "1" << "001" << true;
        QTest::newRow("history text, new code") << 2 << "12" << "012" << false;
        QTest::newRow("history text, code in use") << 2 << "1" << "001" << true;
    }

    void altOFromTheCodeFieldRunsTheCodeRuleFirst()
    {
        QFETCH(int, form);
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(bool, inUse);
        const IncludeForm& include = kIncludeForms[form];
        const RegisterDef& def = include.def();
        // The record count is read from a fresh open and compared after the form with a reopened
        // table: one more record for a new code, the same count for a refused one.
        const std::uint32_t recordsBefore = SharedRegisters::open(def.table).lastRec();
        const QString codeField = QString::fromUtf8(include.codeField);
        // Taken before the form runs. For a new code it is "<missing>" and is never compared.
        const std::string nameBefore = stored(def, code.toLatin1().constData(), def.fields.nameField.c_str());
        QString shown;
        bool refusedInPlace = false;
        DialogDriver driver;
        driver.when(QString::fromUtf8(include.title), [&](QWidget& dialog) {
            auto& field = child<QLineEdit>(dialog, codeField);
            field.setFocus();
            QTest::keyClicks(&field, typed);
            // Alt+O is pressed while the code field still has the focus, so the code is padded and
            // checked before any save.
            pressByMnemonic(dialog, QStringLiteral("&Ok"), Qt::Key_O);
            shown = field.text();
            // The dialog is still visible only when the code was refused. The form is then left
            // with Cancel.
            if (dialog.isVisible()) {
                refusedInPlace = field.hasFocus();
                press(dialog, QStringLiteral("&Cancela"));
            }
        });
        include.run();
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(shown, code); // filled with zeros, as leaving the field does
        QCOMPARE(refusedInPlace, inUse);
        std::vector<gui::ShownBox> expected;
        if (inUse)
            expected.push_back({gui::BoxKind::Alert, QStringLiteral("Atenção codigo já existe !!!"), kInformation});
        QCOMPARE(boxes_->shown(), expected);
        // A refused code leaves no tones at all: the cancel that follows sounds no undo.
        QCOMPARE(sounds_->tones(), inUse ? Tones() : kConfirm);
        table::closeAll();
        QCOMPARE(SharedRegisters::open(def.table).lastRec(), recordsBefore + (inUse ? 0 : 1));
        QCOMPARE(QString::fromStdString(stored(def, code.toLatin1().constData(), def.fields.codeField.c_str())), code);
        if (inUse)
            QCOMPARE(stored(def, code.toLatin1().constData(), def.fields.nameField.c_str()), nameBefore);
    }

    void alterShowsAMaskedPlaceholderAndKeepsThePasswordWhenUntouched()
    {
        SharedRegisters::open(data::SEMPRE06());
        // Besides reading the stored password, this seek leaves the register on 07, the record the
        // alter form then opens.
        const std::string before = stored(companyRegister(), "07", "SENHAEM");
        QString shown;
        QString state;
        DialogDriver driver;
        driver.when(QStringLiteral("Cadastro de Empresas - Alterar"), [&](QWidget& dialog) {
            auto& password = child<QLineEdit>(dialog, QStringLiteral("Senha de Acesso"));
            shown = password.text();
            // The masked field holds the placeholder, not the stored protected text, as the checks
            // below show.
            QVERIFY(password.echoMode() == QLineEdit::Password);
            state = child<QComboBox>(dialog, QStringLiteral("Uf")).currentText();
            typeAndLeave(dialog, QStringLiteral("Razão"), QStringLiteral("setima nova"));
            press(dialog, QStringLiteral("&Ok"));
        });
        CAIXAEMP1ALT();
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(state, QStringLiteral("SP"));
        QVERIFY(!shown.trimmed().isEmpty());
        QVERIFY(!shown.contains(QString::fromLatin1(before.c_str()).trimmed()));
        QCOMPARE(sounds_->tones(), kConfirm);
        table::closeAll();
        SharedRegisters::open(data::SEMPRE06());
        // The password left untouched keeps exactly the bytes stored before.
        QCOMPARE(stored(companyRegister(), "07", "SENHAEM"), before);
        QCOMPARE(QString::fromStdString(stored(companyRegister(), "07", "RASOEMP")).trimmed(),
                 QStringLiteral("SETIMA NOVA"));
    }

    void alterWithANewPasswordStoresItProtected()
    {
        SharedRegisters::open(data::SEMPRE06());
        // The register is put on 07 explicitly, so the alter form opens that company.
        QVERIFY(seekCode(companyRegister().fields, QStringLiteral("07")));
        DialogDriver driver;
        driver.when(QStringLiteral("Cadastro de Empresas - Alterar"), [](QWidget& dialog) {
            typeAndLeave(dialog, QStringLiteral("Senha de Acesso"), QStringLiteral("nova"));
            press(dialog, QStringLiteral("&Ok"));
        });
        CAIXAEMP1ALT();
        QCOMPARE(driver.pending(), std::size_t(0));
        table::closeAll();
        SharedRegisters::open(data::SEMPRE06());
        const std::string password = stored(companyRegister(), "07", "SENHAEM");
        QVERIFY(data::isProtected(password));
        QVERIFY(data::matches(password, "NOVA"));
        QVERIFY(!data::matches(password, "SEGREDO"));
    }

    // The session values and the caller's bound code and name are set beforehand. The include run
    // from the list must leave all of them as they were.
    void historyIncludedFromTheLookupListLeavesTheCallersValues()
    {
        SharedRegisters::open(data::HISTORIC());
        session::Sessao::LSAVE.set(true);
        session::Sessao::NREC.set(text::Decimal(5));
        session::Sessao::ADDSIM.set(true);
        QString code = QStringLiteral("001");
        QString name = QStringLiteral("NOME DO FORMULARIO");
        const LookupCaller caller{gui::bindVar(code), gui::bindVar(name), nullptr, nullptr, {}};
        // Connects the list's buttons to the history register's own forms, so "&Incluir" opens the
        // real include form.
        installHistoryRegisterActions();
        QStringList listed;
        QPointer<QWidget> list;
        DialogDriver driver;
        // The list handler keeps a QPointer to the list and opens the include form. The form's
        // handler fills it and schedules a later look at the list.
        driver
            .when(QStringLiteral("Consulta de Historicos"),
                  [&list](QWidget& dialog) {
                      list = &dialog;
                      press(dialog, "&Incluir");
                  })
            .when(QStringLiteral("Cadastro de Histórico - Incluir"), [&](QWidget& dialog) {
                // A blank code reserves 002, one past 001.
                typeAndLeave(dialog, QStringLiteral("Código"), {});
                typeAndLeave(dialog, QStringLiteral("Nome"), QStringLiteral("juros pagos"));
                choose(dialog, QStringLiteral("Tipo do Movimento"), 1); // from "Entrada" to "Saída"
                // Once the form is gone, the list shows the new text; then "&Sair".
                QTimer::singleShot(50, list, [&listed, &list] {
                    // The timer has the list as its context, so it fires only while the list still
                    // exists. Firing 50 ms after Ok, it reads the list once the form has closed.
                    auto& browse = child<gui::TXBrowse>(*list, QStringLiteral("browse"));
                    for (int row = 0; row < browse.rowCount(); ++row)
                        listed << browse.cellText(row, 1).trimmed();
                    press(*list, QStringLiteral("&Sair"));
                });
                press(dialog, QStringLiteral("&Ok"));
            });
        QVERIFY(PESQHIS(true, caller));
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(listed, (QStringList{"VENDAS", "JUROS PAGOS"}));
        // The new text is only added to the list. It is not picked, so the caller's code and name
        // are untouched.
        QCOMPARE(code, QStringLiteral("001"));
        QCOMPARE(name, QStringLiteral("NOME DO FORMULARIO"));
        QCOMPARE(session::Sessao::LSAVE.get(), true);
        QCOMPARE(session::Sessao::NREC.integer(), std::int64_t(5));
        QCOMPARE(session::Sessao::ADDSIM.get(), true);
        // After the include the history area is again the current one.
        QCOMPARE(QString::fromStdString(table::current()->alias()), QStringLiteral("HIS"));
        QCOMPARE(stored(historyRegister().def, "002", "TIPOMOV"), std::string("S"));
        QCOMPARE(QString::fromStdString(stored(historyRegister().def, "002", "NOMEHIS")).trimmed(),
                 QStringLiteral("JUROS PAGOS"));
    }

    void historyTypeShownByTheAlterAndViewForms()
    {
        // A second history is added before opening, so both movement types are covered: 001 with E
        // and 002 with S.
        SharedRegisters::add(data::HISTORIC(), {{"CODIHIS", "002"}, {"NOMEHIS", "ALUGUEL"}, {"TIPOMOV", "S"}});
        SharedRegisters::open(data::HISTORIC());
        struct Shown {
            QString alterType;
            QString viewType;
        };
        std::map<QString, Shown> shown;
        for (const char* code : {"001", "002"}) {
            QVERIFY(seekCode(historyRegister().def.fields, QString::fromLatin1(code)));
            DialogDriver driver;
            // The alter and view forms have titles without the accent that the include form's
            // title has.
            driver.when(QStringLiteral("Cadastro de Historico - Alterar"), [&](QWidget& dialog) {
                shown[code].alterType = child<QComboBox>(dialog, QStringLiteral("Tipo do Movimento")).currentText();
                press(dialog, QStringLiteral("&Cancela"));
            });
            CONSUHIS1ALT();
            // The view handler is added to the same driver after the alter ran.
            driver.when(QStringLiteral("Cadastro de Historico - Visualizar"), [&](QWidget& dialog) {
                shown[code].viewType = child<QLabel>(dialog, QStringLiteral("Tipo do Movimento")).text();
                press(dialog, QStringLiteral("&Sair"));
            });
            CONSUHIS1VIS();
            QCOMPARE(driver.pending(), std::size_t(0));
        }
        // The alter box shows "Entrada" and "Saída", while the view label shows "Entradas" and
        // "Saidas".
        QCOMPARE(shown["001"].alterType, QStringLiteral("Entrada"));
        QCOMPARE(shown["001"].viewType, QStringLiteral("Entradas"));
        QCOMPARE(shown["002"].alterType, QString::fromUtf8("Saída"));
        QCOMPARE(shown["002"].viewType, QStringLiteral("Saidas"));
        // Each cancelled alter sounds the undo tones and writes nothing.
        QCOMPARE(sounds_->tones(), (Tones{kUndo[0], kUndo[1], kUndo[0], kUndo[1]}));
        QCOMPARE(stored(historyRegister().def, "002", "TIPOMOV"), std::string("S"));
    }

    void orderBoxSwitchesTheBrowseToNameOrder()
    {
        QStringList before;
        QStringList after;
        DialogDriver driver;
        // CAIXAEMP1 opens the screen titled "Dudud de Empresas" in number order: 01 EMPRESA
        // DEMONSTRACAO, 03 TERCEIRA, 07 SETIMA.
        driver.when(QStringLiteral("Dudud de Empresas"), [&](QWidget& dialog) {
            auto& browse = child<gui::TXBrowse>(dialog, QStringLiteral("browse"));
            const auto names = [&browse] {
                QStringList cells;
                for (int row = 0; row < browse.rowCount(); ++row)
                    cells << browse.cellText(row, 1).trimmed();
                return cells;
            };
            before = names();
            auto& box = child<QComboBox>(dialog, QStringLiteral("TORDEM"));
            box.setFocus();
            // Down moves the order box from "Nº Empresa" to "Nome", and the browse re-reads
            // alphabetically.
            QTest::keyClick(&box, Qt::Key_Down);
            after = names();
            press(dialog, QStringLiteral("Sai&r"));
        });
        CAIXAEMP1();
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(before, (QStringList{"EMPRESA DEMONSTRACAO", "TERCEIRA", "SETIMA"}));
        QCOMPARE(after, (QStringList{"EMPRESA DEMONSTRACAO", "SETIMA", "TERCEIRA"}));
    }

    void screenShowsItsButtonsAndClosesItsTables()
    {
        QStringList captions;
        QStringList tips;
        QStringList orders;
        QString order;
        int rows = 0;
        // The report button runs the company list, here up to its print dialog.
        print::PrintScript printers(std::nullopt);
        // The print dialog the report reaches is answered with Cancel, and shown() still counts
        // it.
        printers.cancel();
        DialogDriver driver;
        driver.when(QStringLiteral("Dudud de Empresas"), [&](QWidget& dialog) {
            for (const char* caption : {"&Incluir", "&Alterar", "&Excluir", "&Visualizar", "&Pesquisar", "Relá&torios",
                                        "Sai&r"}) {
                auto& button = child<QAbstractButton>(dialog, QString::fromUtf8(caption));
                captions << QString::fromUtf8(caption);
                tips << button.toolTip();
            }
            auto& box = child<QComboBox>(dialog, QStringLiteral("TORDEM"));
            for (int i = 0; i < box.count(); ++i)
                orders << box.itemText(i);
            order = box.currentText();
            rows = child<gui::TXBrowse>(dialog, QStringLiteral("browse")).rowCount();
            // The report runs and its print dialog is cancelled before "Sai&r" closes the screen.
            press(dialog, QString::fromUtf8("Relá&torios"));
            press(dialog, QStringLiteral("Sai&r"));
        });
        CAIXAEMP1();
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(tips, (QStringList{"Incluir Registro", "Alterar Registro", "Excluir Registro", "Visualizar Registro",
                                    "Pesquisa Registro", QString::fromUtf8("Relátorios do Dudud"), "Sair do Cadastro"}));
        QCOMPARE(orders, (QStringList{QString::fromUtf8("Nº Empresa"), "Nome"}));
        QCOMPARE(order, QString::fromUtf8("Nº Empresa"));
        QCOMPARE(rows, 3);
        QCOMPARE(printers.shown().size(), std::size_t(1));
        QVERIFY(boxes_->shown().empty());
        // After the screen closes, no area with alias "emp" remains open.
        QVERIFY(table::area("emp") == nullptr);
    }

    // The list on the object path opens the preview while the screen, a modal
    // dialog, stays open: the preview takes the operator's clicks at once, and
    // it stays open, and usable, once the screen has closed.
    void listPreviewTakesInputWhileTheScreenIsOpen()
    {
        // The PDF goes into the test's own folder.
        const QString pdf = QString::fromStdString((folder_->root() / "empresas.pdf").string());
        print::PrintScript printers(print::PrinterDevice{{}, {}, pdf, pdf, 1200});
        printers.choose(print::PrinterDevice{{}, {}, pdf, pdf, 1200});
        vz::test::PreviewUse use;
        DialogDriver driver;
        driver.when(QStringLiteral("Dudud de Empresas"), [&](QWidget& screen) {
            press(screen, QString::fromUtf8("Relá&torios"));
            // zoomInPreview uses the preview while the screen is still open.
            use = vz::test::zoomInPreview(screen);
            press(screen, QStringLiteral("Sai&r"));
        });
        CAIXAEMP1();
        QCOMPARE(driver.pending(), std::size_t(0));
        // Printing from the preview after CAIXAEMP1 has returned shows the preview outlives the
        // screen.
        vz::test::printFromPreview(use);
        QCOMPARE(printers.shown().size(), std::size_t(1));
        // previewUseFault returns empty when the preview took every input, and otherwise a message
        // for the failure.
        const QString fault = vz::test::previewUseFault(use, pdf);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void screenOfARegisterHeldExclusivelyDoesNotOpen()
    {
        // Another process holds the history file exclusively, with record 1 locked.
        const OtherStation other(SharedRegisters::tablePath(data::HISTORIC()), table::OpenMode::Exclusive,
                                 OtherStation::recordLock(1));
        QVERIFY(other.granted());
        DialogDriver driver;
        driver.when(QString::fromUtf8("Cadastro de Históricos"), [](QWidget& dialog) { press(dialog, "&Sair"); });
        CONSUHIS1();
        // The screen never appears, so its handler is still pending. The only sign is the Info
        // box.
        QCOMPARE(driver.pending(), std::size_t(1));
        const std::vector<gui::ShownBox> expected{
            {gui::BoxKind::Info, QStringLiteral("Arquivo está em uso em modo exclusivo"), kInformation}};
        QCOMPARE(boxes_->shown(), expected);
        // The failed open leaves no current work area.
        QVERIFY(table::current() == nullptr);
    }

private:
    std::unique_ptr<SharedRegisters> folder_;
    std::unique_ptr<gui::BoxScript> boxes_;
    std::unique_ptr<os::sound::Recorder> sounds_;
};

} // namespace vz::registers

QTEST_MAIN(vz::registers::TestRegisterScreen)
#include "tst_register_screen.moc"
