// Every ribbon feature run twice in a row through the ribbon's routine, each
// over the tables the run before it left open (the book reports leave theirs
// in areas 1 to 3, the converter its two): each run reaches its dialog, which
// takes its Ok, a book report goes on to its print dialog, no table error or
// stop box is shown, and the converter's second run converts what the first
// left.
#include "data/indexa.h"
#include "data/table_defs.h"
#include "platform/gui/boxscript.h"
#include "platform/gui/btnbmp.h"
#include "platform/os/clock.h"
#include "platform/print/print_script.h"
#include "platform/table/engine.h"
#include "platform/text/date.h"
#include "platform/text/decimal.h"
#include "shell/abertura.h"
#include "shell/features.h"
#include "session/sessao.h"
#include "crash/table_error_report.h"
#include "support/dialog_controls.h"
#include "support/dialog_driver.h"
#include "support/shared_registers.h"

#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

using namespace vz;
using registers::test::SharedRegisters;
using test::DialogDriver;
using test::press;

namespace {

namespace fs = std::filesystem;

// The same company pair that init puts in TMAE and TEMP, so the book built here and read by
// bookTexts is the one the features open.
const data::Folders kCompany{"DUDUD", "EMP01"};

// How a run answers the feature's dialogs.
using Answer = std::function<void(DialogDriver&, const fs::path& root)>;

// Dialogs that stayed open after their button was pressed (closed then, so
// that the run can end).
QStringList stayedOpen;

// Presses the button and checks whether the dialog hid itself in response; if not, its objectName
// is recorded in stayedOpen and it is closed by hand, so that runFeature can return and the test
// can then fail on a non-empty list.
void pressAndSeeItClose(QWidget& dialog, const QString& button)
{
    press(dialog, button);
    if (dialog.isVisible()) {
        stayedOpen << dialog.objectName();
        dialog.close();
    }
}

// Captures window and button by value because the Answer is kept in the static feature list and
// called on every run; the root argument is not used.
Answer pressIn(const QString& window, const QString& button)
{
    return [window, button](DialogDriver& driver, const fs::path&) {
        driver.when(window, [button](QWidget& dialog) { pressAndSeeItClose(dialog, button); });
    };
}

// Types over what a field shows and leaves it with Tab, which runs its check.
void typeOver(QWidget& dialog, const QString& field, const QString& text)
{
    auto& edit = test::child<QLineEdit>(dialog, field);
    edit.setFocus();
    // Moves the cursor to the start with no selection (false), so the typed text starts at the
    // field's first character.
    edit.home(false);
    QTest::keyClicks(&edit, text);
    QTest::keyClick(&edit, Qt::Key_Tab);
}

// The copy dialogs: the path typed, then Ok.
Answer copyPath(const std::string& relative)
{
    // The absolute path is built at call time from the root of this test's registers, e.g.
    // root/"copias/EMP01.zip", and typed into ODRIVE before Ok is clicked.
    return [relative](DialogDriver& driver, const fs::path& root) {
        const QString path = QString::fromStdString((root / relative).string());
        driver.when(QStringLiteral("ODLGREL"), [path](QWidget& dialog) {
            auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("ODRIVE"));
            field->setFocus();
            QTest::keyClicks(field, path);
            QTest::mouseClick(dialog.findChild<gui::TSButton*>(QStringLiteral("&Ok")), Qt::LeftButton);
        });
    };
}

// Fields are typed in the order given, each left with Tab, before the ok button; for RESTPER1 that
// puts DATA1 ahead of DATA2.
Answer typeThenOk(const QString& window, std::vector<std::pair<QString, QString>> fields, const QString& ok)
{
    return [window, fields, ok](DialogDriver& driver, const fs::path&) {
        driver.when(window, [fields, ok](QWidget& dialog) {
            for (const auto& [field, text] : fields)
                typeOver(dialog, field, text);
            pressAndSeeItClose(dialog, ok);
        });
    };
}

struct Feature {
    // The routine name handed to shell::runFeature, also used as the label in failure messages.
    const char* routine;
    Answer answer; // empty: the feature shows no dialog of its own
    bool prints = false; // a book report: it goes on to the print dialog
};

// The ribbon's routines in the ribbon's order ("Sair" aside).
const std::vector<Feature>& ribbonFeatures()
{
    // Built once; each Answer only registers handlers on the driver it is given, so the same entry
    // serves both runs.
    static const std::vector<Feature> features = {
        {"CONSUCAI1", pressIn(QStringLiteral("DLG_MOVICAIXA"), QStringLiteral("17"))},
        {"CONSUHIS1", pressIn(QStringLiteral("Cadastro de Históricos"), QStringLiteral("&Sair"))},
        {"CONSUCON1", pressIn(QStringLiteral("Cadastro de Contas"), QStringLiteral("&Sair"))},
        {"COPIASEG1", copyPath("copias")},
        {"COPIASEG2", copyPath("copias")},
        {"COPIARES1", copyPath("copias/Dudud.zip")},
        {"COPIARES2", copyPath("copias/EMP01.zip")},
        {"GERAPER1", typeThenOk(QStringLiteral("Gera Backup do Período"), {{QStringLiteral("DATA2"), "31012024"}},
                                QStringLiteral("&Ok"))},
        {"RESTPER1", typeThenOk(QStringLiteral("Restarurar Backup do Período"),
                                {{QStringLiteral("DATA1"), "01012024"}, {QStringLiteral("DATA2"), "31012024"}},
                                QStringLiteral("&Ok"))},
        {"CAIXAROF1", pressIn(QStringLiteral("Livro Dudud Oficial - Relatório"), QStringLiteral("&Ok")), true},
        {"CAIXARCO1", pressIn(QStringLiteral("Livro Dudud Conferência - Relatório"), QStringLiteral("&Ok")), true},
        {"CAIXARAZ1", typeThenOk(QStringLiteral("Razão pelo Histórico"),
                                 {{QStringLiteral("OCODIHIS"), "1"},
                                  {QStringLiteral("Período Inicial"), "01052024"},
                                  {QStringLiteral("Período Final"), "31052024"}},
                                 QStringLiteral("&Ok")), true},
        {"CAIXARTE1", pressIn(QStringLiteral("Termos - Relatório"), QStringLiteral("&Ok")), true},
        {"CAIXARES1", pressIn(QStringLiteral("Resumo Histórico - Relatório"), QStringLiteral("&Ok")), true},
        {"RESUCON1", pressIn(QStringLiteral("Resumo Contas - Relatório"), QStringLiteral("&Ok")), true},
        {"INDEXAREMP", {}},
        {"ABERTURA2", typeThenOk(QStringLiteral("MUDAEMPRESA"), {{QStringLiteral("ONUMREMP"), "1"}}, QStringLiteral("&Ok"))},
        {"CAIXAPAG1", pressIn(QStringLiteral("Controle de Página"), QStringLiteral(" &Ok "))},
        {"CAIXAEMP1", pressIn(QStringLiteral("Dudud de Empresas"), QStringLiteral("Sai&r"))},
        {"CONVCARA1", pressIn(QStringLiteral("Conversos Caracteres"), QStringLiteral(" &Ok "))},
    };
    return features;
}

// HISTOR1 of the book's entries in record order, without the trailing blanks.
std::vector<std::string> bookTexts()
{
    std::vector<std::string> texts;
    table::WorkArea* area =
        table::use(data::tableFile(data::LIVCAIXA(), kCompany, ".DBF"), "LEITURA", table::OpenMode::Shared);
    for (area->goTop(); !area->eof(); area->skip()) {
        std::string text = area->get("HISTOR1").bytes();
        // find_last_not_of returns npos for an all-blank text and npos + 1 wraps to 0, so the
        // whole string is erased; "ABERTURA   " becomes "ABERTURA".
        text.erase(text.find_last_not_of(' ') + 1);
        texts.push_back(text);
    }
    // Closed by its alias, so any area a feature left open stays as it was.
    table::closeArea("LEITURA");
    return texts;
}

} // namespace

class TestFeaturesTwice : public QObject {
    Q_OBJECT

    std::unique_ptr<SharedRegisters> registers_;

private slots:
    void init()
    {
        registers_ = std::make_unique<SharedRegisters>();
        // The fixed day, 2 May 2024, is the date of two of the entries and lies inside the
        // 01052024 to 31052024 period typed for CAIXARAZ1.
        os::clock::setFixed(QDateTime(QDate(2024, 5, 2), QTime(10, 0)));
        session::Sessao::reset();
        session::Sessao::TMAE.set(QStringLiteral("DUDUD"));
        session::Sessao::TEMP.set(QStringLiteral("EMP01"));
        session::Sessao::VNUMREMP.set(QStringLiteral("01"));
        session::Sessao::VRASOEMP.set(QStringLiteral("EMPRESA DEMONSTRACAO"));
        shell::resetFeatures();
        // History 001 is the code every book entry carries and the one typed as "1" into OCODIHIS.
        SharedRegisters::add(data::HISTORIC(), {{"CODIHIS", "001"}, {"NOMEHIS", "VENDAS"}});
        fs::create_directories(registers_->dataFolder() / "EMP01");
        // Target folder of the copy dialogs' typed paths.
        fs::create_directories(registers_->root() / "copias");
        const fs::path book = data::tableFile(data::LIVCAIXA(), kCompany, ".DBF");
        table::create(book, data::LIVCAIXA().fields);
        table::WorkArea* area = table::use(book, "cai", table::OpenMode::Shared);
        const struct {
            const char* date;
            const char* type;
            const char* text;
        } entries[] = {{"20240110", "E", "ABERTURA"}, {"20240502", "E", "\x87\x87\x87\x87 CAIXA"},
                       {"20240502", "S", "PAGAMENTO"}};
        for (const auto& entry : entries) {
            // A failed append stops init here, leaving the book incomplete.
            QVERIFY(area->append());
            area->put("DATAMOV", table::Value(*text::Date::fromDtos(entry.date)));
            area->put("TIPOMOV", table::Value(entry.type));
            // Every entry carries 1000 cents.
            area->put("VALORMO", table::Value(text::Decimal::fromCents(1000)));
            area->put("CODIHIS", table::Value("001"));
            area->put("CODICON", table::Value("001"));
            area->put("HISTOR1", table::Value(entry.text));
            area->commit();
        }
        // Nothing is left open when REORGANIZ2 runs over the company's tables.
        table::closeAll();
        registers::test::SilentProgress progress;
        QVERIFY(data::REORGANIZ2(progress, kCompany));
        table::setExclusive(false);
        // The first feature's first run starts with no tables open; from then on each run inherits
        // whatever the previous one left.
        table::closeAll();
    }

    void cleanup()
    {
        // Closes what the last run left open, so nothing carries into another test or into the
        // registers' teardown.
        table::closeAll();
        os::clock::useRealTime();
        registers_.reset();
    }

    void everyFeatureRunsTwiceOverWhatItLeftOpen()
    {
        const QString pdf = QString::fromStdString((registers_->root() / "relatorio.pdf").string());
        // Printing is routed to a PDF under the test's root rather than to a real device.
        const print::PrinterDevice laser{{}, {}, pdf, pdf, 1200};
        for (const Feature& feature : ribbonFeatures()) {
            // Tables are deliberately not closed between runs or between features.
            for (int run = 1; run <= 2; ++run) {
                const QString what = QString::fromUtf8(feature.routine) + QStringLiteral(" run %1").arg(run);
                // A fresh box script, print script and driver for each run, so every count below
                // refers to this run alone.
                gui::BoxScript boxes;
                print::PrintScript printers(laser);
                printers.choose(laser);
                DialogDriver driver;
                // An empty Answer registers no handler, so pending() is 0 without any dialog
                // appearing.
                if (feature.answer)
                    feature.answer(driver, registers_->root());

                shell::runFeature(feature.routine);

                // Each handler the Answer registered must have fired during runFeature.
                QVERIFY2(driver.pending() == 0, qPrintable(what + ": its dialog never came"));
                QVERIFY2(stayedOpen.isEmpty(), qPrintable(what + ": its dialog refused the button"));
                // Exactly one print dialog for each of the six entries marked prints, none for the
                // rest.
                QVERIFY2(printers.shown().size() == (feature.prints ? 1u : 0u), qPrintable(what + ": print dialog"));
                // Every box shown is checked; boxes of other kinds and titles are allowed.
                for (const gui::ShownBox& box : boxes.shown())
                    QVERIFY2(box.title != crash::kTableErrorTitle && box.kind != gui::BoxKind::Stop,
                             qPrintable(what + ": " + box.title + " / " + box.text));
            }
        }
        // The converter's second run converted what the first left (a fourth occurrence).
        const std::vector<std::string> texts = bookTexts();
        // After both converter runs, the second entry's text must read "CCCC CAIXA".
        QVERIFY(std::find(texts.begin(), texts.end(), std::string("CCCC CAIXA")) != texts.end());
    }
};

QTEST_MAIN(TestFeaturesTwice)
#include "tst_features_twice.moc"
