// The main window driven for real: every ribbon button and popup item reaching
// its routine (or the "not available" box), the exit question from the close
// box and from "Sair", the title, the message bar, the 640x480 warning and the
// selector picture.
#include "app/layout/data_layout.h"
#include "platform/gui/boxscript.h"
#include "platform/gui/menu.h"
#include "platform/gui/msgbar.h"
#include "platform/gui/rbtn.h"
#include "platform/gui/ribbon.h"
#include "platform/gui/window.h"
#include "platform/os/paths.h"
#include "platform/table/engine.h"
#include "shell/features.h"
#include "crash/table_error_report.h"
#include "shell/menu1.h"
#include "session/sessao.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

using namespace vz;
using gui::BoxKind;
using gui::ShownBox;

namespace {

// One row per clickable ribbon entry. The tab counts from 1 and ribbonButton subtracts 1 from it.
// The group and button are the widgets' object names. The item is the popup's QAction object name.
// The routine is the feature name that the click must start.
struct RibbonEntry {
    int tab;
    const char* group;
    const char* button;
    const char* item;    // popup item, nullptr for a button that runs its routine
    const char* message; // popup item's message-bar text
    const char* routine;
};

// Every button and popup item with the routine it must start.
const RibbonEntry kRibbon[] = {
    {1, "Manutenção", "Livro Dudud", nullptr, nullptr, "CONSUCAI1"},
    {1, "Manutenção", "Historico", nullptr, nullptr, "CONSUHIS1"},
    {1, "Manutenção", "Contas", nullptr, nullptr, "CONSUCON1"},
    {1, "Processamento", "Copia de Segurança", "&Copiar Todas", "Copia Todas Empresas", "COPIASEG1"},
    {1, "Processamento", "Copia de Segurança", "Copiar &Atual", "Copia Todas Empresas", "COPIASEG2"},
    {1, "Processamento", "Copia de Segurança", "&Restaurar Todas", "Restarurar Todas Empresas", "COPIARES1"},
    {1, "Processamento", "Copia de Segurança", "Restaura&r Atual", "Restarurar Todas Empresas", "COPIARES2"},
    {1, "Processamento", "Backup do Periodo", "&Gerar Periodo", "Gera Backup do Período", "GERAPER1"},
    {1, "Processamento", "Backup do Periodo", "Res&taurar Periodo", "Restarurar Backup do Período", "RESTPER1"},
    {2, "Relatorios", " Livro Dudud ", "&Oficial", "Livro Dudud Oficial", "CAIXAROF1"},
    {2, "Relatorios", " Livro Dudud ", "&Conferência", "Livro Dudud Conferência", "CAIXARCO1"},
    {2, "Relatorios", " Razão Pelo Histórico ", nullptr, nullptr, "CAIXARAZ1"},
    {2, "Relatorios", " Termos ", nullptr, nullptr, "CAIXARTE1"},
    {2, "Relatorios", " R&esumo Dudud Histórico ", nullptr, nullptr, "CAIXARES1"},
    {2, "Relatorios", " Resu&mo Dudud Contas ", nullptr, nullptr, "RESUCON1"},
    {3, "Apoio", "Reorganizar", nullptr, nullptr, "INDEXAREMP"},
    {3, "Apoio", "Mudar Empresa", nullptr, nullptr, "ABERTURA2"},
    {3, "Apoio", "Páginas", nullptr, nullptr, "CAIXAPAG1"},
    {3, "Apoio", "Cadastro Empresa ", nullptr, nullptr, "CAIXAEMP1"},
    {3, "Apoio", "Conversor Caracteres", nullptr, nullptr, "CONVCARA1"},
};

// Expected on every exit attempt. exitQuestion expects it once per close, both from the close box
// and from the "Sair" button.
const ShownBox kExitQuestion{BoxKind::YesNo, "Deseja Sair do Sistema?", "Pergunta"};

// Returns nullptr when there is no ribbon, the tab is past the last one, or the group or caption
// is not found. Callers must check the result before clicking.
gui::TRBtn* ribbonButton(gui::TWindow& window, int tab, const QString& group, const QString& caption)
{
    gui::TRibbonBar* ribbon = window.ribbon();
    if (!ribbon || tab > ribbon->count())
        return nullptr;
    // Makes the tab current before the search, as the operator would before clicking. For example,
    // tab 3 selects index 2.
    ribbon->setCurrentIndex(tab - 1);
    // The search runs inside the named group only, so a caption is matched within its group and
    // not across the whole ribbon.
    auto* box = ribbon->widget(tab - 1)->findChild<gui::TRibbonGroup*>(group);
    return box ? box->findChild<gui::TRBtn*>(caption) : nullptr;
}

// Clicks the button, or the popup's item after opening it with the button.
// Returns the message bar's text while the item was highlighted.
QString clickEntry(gui::TWindow& window, const RibbonEntry& entry)
{
    // The table holds accented UTF-8 text such as "Manutenção", so each name is converted before
    // the lookup by object name.
    gui::TRBtn* button = ribbonButton(window, entry.tab, QString::fromUtf8(entry.group),
                                      QString::fromUtf8(entry.button));
    // Each angle-bracket marker becomes the failure text of the QVERIFY2 in
    // everyEntryStartsItsRoutine, showing which step went wrong.
    if (!button)
        return QStringLiteral("<button missing>");
    QTest::mouseClick(button, Qt::LeftButton);
    // A plain button has already run its routine with the click. It returns an empty text, and the
    // caller compares the message only for popup items.
    if (!entry.item)
        return {};
    gui::TMenu* popup = button->popup();
    // The click on a popup button is expected to open its popup. If it stays hidden, the item
    // cannot be reached.
    if (!popup || !popup->isVisible())
        return QStringLiteral("<popup not open>");
    auto* item = popup->findChild<QAction*>(QString::fromUtf8(entry.item));
    if (!item)
        return QStringLiteral("<item missing>");
    // The test expects the message bar to show the item's text while the item is highlighted. The
    // text is therefore read here, before the click closes the popup.
    popup->setActiveAction(item);
    const QString shown = window.msgBar()->message();
    // Clicks the centre of the item's rectangle, in popup coordinates.
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(item).center());
    return shown;
}

// Runs MENU1 and, once its window is up, the steps; a window the steps left
// open is closed afterwards so that a failing step cannot hang the test.
bool runMainWindow(QSize screen, const std::function<void(gui::TWindow&)>& steps)
{
    // The zero-delay timer fires only once MENU1 is running its event loop with the window built.
    // The captured references stay valid because MENU1 is still on the stack then.
    QTimer::singleShot(0, [&] {
        // A null window means MENU1 never opened one. The steps are skipped, and the case's own
        // checks then fail.
        gui::TWindow* window = shell::OWND();
        if (!window)
            return;
        // A failing QVERIFY or QCOMPARE inside the steps returns only from the steps lambda. The
        // failure is still recorded, and the window is still closed below.
        steps(*window);
        // A hidden window means the steps already ended the run, for example exitQuestion after
        // its Yes.
        if (window->isVisible()) {
            gui::BoxScript closing;
            // A Yes is queued for the exit question before End, so closing cannot wait on an
            // unanswered box.
            closing.yes();
            window->End();
        }
    });
    // MENU1's result is what every case wraps in QVERIFY.
    return shell::MENU1(screen);
}

} // namespace

// Qt Test runs initTestCase once, then init before each private slot.
class TestMenu1 : public QObject {
    Q_OBJECT

    test::TempFolder drive_;
    // drive_ is declared before driveSetting_, so it is built first and its path exists when the
    // variable is set. The variable points the program at the temporary folder for as long as the
    // test object lives.
    test::ScopedEnv driveSetting_{"VAZEZAR_DRIVE", QByteArray::fromStdString(drive_.path().string())};

private slots:
    void initTestCase()
    {
        // DUDUD is made once. Later cases put SELETOR.BMP and the EMP01 company folder inside it.
        QVERIFY(QDir().mkpath(QString::fromStdString((drive_.path() / "DUDUD").string())));
    }

    void init()
    {
        // Starts each case from a cleared session. titleIconAndMessageBar expects SIS, " - ",
        // VNUMREMP, a space and VRASOEMP, keeping the trailing blanks: "Vazezar Edura Duvav - 01
        // EMPRESA DEMONSTRACAO      ".
        session::Sessao::reset();
        session::Sessao::SIS.set("Vazezar Edura Duvav");
        // TVER is also the object name of the version item that titleIconAndMessageBar looks up.
        session::Sessao::TVER.set("02.2016.02");
        session::Sessao::VNUMREMP.set("01");
        session::Sessao::VRASOEMP.set("EMPRESA DEMONSTRACAO      ");
        // Drops the routines registered by earlier cases, so each case sees only its own
        // registrations.
        shell::resetFeatures();
        // Both spellings are removed because a case-sensitive file system keeps them as separate
        // files. A picture left by the "present" row must not reach the next case.
        std::filesystem::remove(drive_.path() / "DUDUD" / "seletor.bmp");
        std::filesystem::remove(drive_.path() / "DUDUD" / "SELETOR.BMP");
    }

    void everyEntryStartsItsRoutine()
    {
        std::vector<std::string> started;
        for (const RibbonEntry& entry : kRibbon)
            shell::registerFeature(entry.routine, [&started, name = std::string(entry.routine)] {
                started.push_back(name);
            });
        // Created before the window, so every box shown during the run is recorded. The empty list
        // at the end means no box at all appeared for any entry.
        gui::BoxScript boxes;
        QVERIFY(runMainWindow({1024, 768}, [&](gui::TWindow& window) {
            for (const RibbonEntry& entry : kRibbon) {
                const std::size_t before = started.size();
                const QString shown = clickEntry(window, entry);
                // For a plain button the item is null and converts to an empty part of the label.
                const QString what = QString::fromUtf8(entry.button) + " / " + QString::fromUtf8(entry.item);
                // Exactly one routine must start per click, and it must be the row's own.
                QVERIFY2(started.size() == before + 1, qPrintable(what + ": " + shown));
                QCOMPARE(QString::fromStdString(started.back()), QString::fromUtf8(entry.routine));
                if (entry.item)
                    QCOMPARE(shown, QString::fromUtf8(entry.message));
                // A routine that returns must leave the main window open for the next row.
                QVERIFY(window.isVisible());
            }
        }));
        // All 20 rows ran. That is 9 on tab 1, 6 on tab 2 and 5 on tab 3.
        QCOMPARE(started.size(), std::size(kRibbon));
        QVERIFY(boxes.shown().empty());
    }

    void everyItemHasItsRoutine()
    {
        // With the test's registrations dropped, every routine named in the table must still be
        // known without any registration by the test.
        shell::resetFeatures();
        for (const RibbonEntry& entry : kRibbon)
            QVERIFY2(shell::hasFeature(entry.routine), entry.routine);
    }

    // The window opens with its first button in the focus: Enter starts it.
    void enterStartsTheFirstButton()
    {
        int runs = 0;
        shell::registerFeature("CONSUCAI1", [&runs] { ++runs; });
        QString focused;
        QVERIFY(runMainWindow({1024, 768}, [&](gui::TWindow& window) {
            // Focus is read only after the window is active, since only an active window has a
            // focus widget.
            QVERIFY(QTest::qWaitForWindowActive(&window));
            QWidget* focus = QApplication::focusWidget();
            focused = focus ? focus->objectName() : QString();
            if (focus)
                QTest::keyClick(focus, Qt::Key_Return);
        }));
        // "Livro Dudud" is the first row's button, so Enter must run CONSUCAI1 once.
        QCOMPARE(focused, QStringLiteral("Livro Dudud"));
        QCOMPARE(runs, 1);
    }

    // The routine that a later module registers replaces the box.
    void registeringARoutineWiresItsButton()
    {
        int runs = 0;
        shell::registerFeature("CONSUCON1", [&runs] { ++runs; });
        gui::BoxScript boxes;
        QVERIFY(runMainWindow({1024, 768}, [&](gui::TWindow& window) {
            // kRibbon[2] is the "Contas" button. The empty box list shows the registered routine
            // ran instead of a box.
            clickEntry(window, kRibbon[2]);
        }));
        QCOMPARE(runs, 1);
        QVERIFY(boxes.shown().empty());
    }

    // A feature waits in vain for the book's index, which another station
    // holds: the operator is told to try again, its tables are closed and the
    // main window goes on.
    void tableErrorInAFeatureLeavesTheMainWindowWorking()
    {
        const std::filesystem::path company = drive_.path() / "DUDUD" / "EMP01";
        std::filesystem::create_directories(company);
        // Creates the book table with one three-character field. The shared open below then has a
        // real file to work on.
        table::create(company / "LIVCAIXA.DBF", {{"CODIHIS", 'C', 3, 0}});
        int runs = 0;
        shell::registerFeature("CONSUCAI1", [&] {
            ++runs;
            // Opens the table under the alias "cai". The check after the throw can then see that
            // the handler closed it.
            QVERIFY(table::use(company / "LIVCAIXA.DBF", "cai", table::OpenMode::Shared));
            // A Busy error naming the index file stands for another station holding the index.
            throw table::TableError(table::TableError::Kind::Busy, "index locked", company / "LIVCAIXA.CDX");
        });
        gui::BoxScript boxes;
        QVERIFY(runMainWindow({1024, 768}, [&](gui::TWindow& window) {
            clickEntry(window, kRibbon[0]);
            QVERIFY(window.isVisible());
            QCOMPARE(table::area("cai"), nullptr);
            // The second click must reach the routine again, which gives the run count of 2.
            clickEntry(window, kRibbon[0]); // the ribbon answers again
        }));
        QCOMPARE(runs, 2);
        // The expected text names the DBF with a path from the drive folder in backslashes,
        // although the error itself names the CDX.
        const ShownBox busy{BoxKind::Stop, crash::kIndexBusy.arg(QStringLiteral("\\DUDUD\\EMP01\\LIVCAIXA.DBF")),
                            crash::kTableErrorTitle};
        QCOMPARE(boxes.shown(), std::vector<ShownBox>({busy, busy}));
    }

    void exitQuestion_data()
    {
        QTest::addColumn<bool>("fromSair");
        QTest::newRow("close box") << false;
        QTest::newRow("Sair") << true;
    }

    void exitQuestion()
    {
        QFETCH(bool, fromSair);
        gui::BoxScript boxes;
        // Queues No, then Yes. The first close is refused and the second is accepted.
        boxes.no().yes();
        bool keptAfterNo = false;
        bool closedAfterYes = false;
        QVERIFY(runMainWindow({1024, 768}, [&](gui::TWindow& window) {
            const auto close = [&] {
                if (fromSair)
                    QTest::mouseClick(ribbonButton(window, 1, "Sair", "Sair"), Qt::LeftButton);
                else
                    window.close();
            };
            close();
            // After No the window must stay visible and remain the one that OWND returns.
            keptAfterNo = window.isVisible() && shell::OWND() == &window;
            close();
            closedAfterYes = !window.isVisible();
        }));
        QVERIFY(keptAfterNo);
        QVERIFY(closedAfterYes);
        QCOMPARE(boxes.shown(), (std::vector<ShownBox>{kExitQuestion, kExitQuestion}));
        // No answer is left, so exactly two questions were asked.
        QCOMPARE(boxes.pending(), std::size_t(0));
        QVERIFY(!shell::OWND());
    }

    void titleIconAndMessageBar()
    {
        // The message bar's text comes from this variable while the case runs.
        const test::ScopedEnv messageBarText("VAZEZAR_MSGBAR_TEXT", "www.exemplo.test - Exemplo");
        QString title;
        QString message;
        gui::TMsgItem* version = nullptr;
        QColor versionColour;
        int versionWidth = 0;
        int expectedWidth = -1;
        bool maximized = false;
        bool hasIcon = false;
        QVERIFY(runMainWindow({1024, 768}, [&](gui::TWindow& window) {
            title = window.windowTitle();
            maximized = window.isMaximized();
            hasIcon = !window.windowIcon().isNull();
            message = window.msgBar()->message();
            version = window.msgBar()->findChild<gui::TMsgItem*>("02.2016.02");
            if (version) {
                versionColour = version->palette().color(QPalette::WindowText);
                versionWidth = version->width();
                // The version item is expected to be as wide as its text plus 20 pixels.
                expectedWidth = version->fontMetrics().horizontalAdvance("02.2016.02") + 20;
            }
        }));
        QCOMPARE(title, QStringLiteral("Vazezar Edura Duvav - 01 EMPRESA DEMONSTRACAO      "));
        QVERIFY(maximized);
        QVERIFY(hasIcon);
        QCOMPARE(message, QStringLiteral("www.exemplo.test - Exemplo"));
        QVERIFY(version);
        QCOMPARE(versionColour, QColor(128, 0, 0));
        QCOMPARE(versionWidth, expectedWidth);
    }

    void ribbonLayout()
    {
        QStringList tabs;
        QList<QPair<QString, int>> groups;
        QRect sairGeometry;
        QVERIFY(runMainWindow({1024, 768}, [&](gui::TWindow& window) {
            gui::TRibbonBar* ribbon = window.ribbon();
            QCOMPARE(ribbon->height(), 160);
            for (int i = 0; i < ribbon->count(); ++i) {
                tabs << ribbon->tabText(i);
                // findChildren lists the groups in creation order, which the expected list
                // follows.
                for (auto* group : ribbon->widget(i)->findChildren<gui::TRibbonGroup*>())
                    groups << qMakePair(group->caption(), group->width());
            }
            sairGeometry = ribbonButton(window, 1, "Sair", "Sair")->geometry();
        }));
        QCOMPARE(tabs, (QStringList{"Administrativo", "Relatorios", "Apoio"}));
        // Tab 1's groups add up to 630 pixels (300 + 230 + 100). The other two tabs have one
        // 600-pixel group each.
        const QList<QPair<QString, int>> expected{
            {"Manutenção", 300}, {"Processamento", 230}, {"Sair", 100}, {"Relatorios", 600}, {"Apoio", 600}};
        QCOMPARE(groups, expected);
        QCOMPARE(sairGeometry, QRect(5, 16, 80, 86));
    }

    // With the data folder laid out and entered, every ribbon button shows its
    // bitmap; elsewhere (no bitmaps) they show their captions only.
    void ribbonBitmapsComeFromTheWorkingFolder()
    {
        // The current folder is put back before the first comparison. A failed comparison then
        // cannot leave later cases running inside the data folder.
        const QString before = QDir::currentPath();
        // An empty failed list means every file of the data folder was laid out.
        QVERIFY(app::layDataFolder().failed.empty());
        QVERIFY(os::enterDataFolder());
        int withPicture = 0;
        int buttons = 0;
        QVERIFY(runMainWindow({1024, 768}, [&](gui::TWindow& window) {
            for (auto* button : window.ribbon()->findChildren<gui::TRBtn*>()) {
                ++buttons;
                withPicture += button->bitmap().isNull() ? 0 : 1;
            }
        }));
        QDir::setCurrent(before);
        // 16 buttons: 6 on tab 1 counting "Sair", 5 on tab 2 and 5 on tab 3.
        QCOMPARE(buttons, 16);
        QCOMPARE(withPicture, 16);

        int withoutPicture = 0;
        // The second run, back in the original folder, finds no bitmaps, so all 16 buttons show
        // captions only.
        QVERIFY(runMainWindow({1024, 768}, [&](gui::TWindow& window) {
            for (auto* button : window.ribbon()->findChildren<gui::TRBtn*>())
                withoutPicture += button->bitmap().isNull() ? 1 : 0;
        }));
        QCOMPARE(withoutPicture, 16);
    }

    void lowResolutionWarning_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("warned");
        QTest::newRow("640x480") << QSize(640, 480) << true;
        QTest::newRow("800x600") << QSize(800, 600) << false;
        QTest::newRow("1024x768") << QSize(1024, 768) << false;
        // Only exactly 640x480 warns. A 640x400 screen gets no box, even though it is below
        // 800x600.
        QTest::newRow("640x400") << QSize(640, 400) << false;
    }

    void lowResolutionWarning()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, warned);
        gui::BoxScript boxes;
        std::vector<ShownBox> beforeShown;
        bool windowCameUp = false;
        QVERIFY(runMainWindow(screen, [&](gui::TWindow& window) {
            // Boxes are read as soon as the window is up. The exit question queued later by
            // runMainWindow is not counted.
            beforeShown = boxes.shown();
            windowCameUp = window.isVisible();
        }));
        QVERIFY(windowCameUp);
        std::vector<ShownBox> expected;
        if (warned)
            expected.push_back({BoxKind::Info,
                                "Resolução da Tela Atual é de 640x480, o sistema requer no mínimo 800x600, o "
                                "sistema não funcionara adequadamente !!!",
                                "Problemas"});
        QCOMPARE(beforeShown, expected);
    }

    void selectorPictureCoversTheScreenWhenPresent_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("present") << true;
        QTest::newRow("missing") << false;
    }

    void selectorPictureCoversTheScreenWhenPresent()
    {
        QFETCH(bool, present);
        if (present) {
            // The picture is only 40x30. The expected label geometry equals the 1024x768 screen
            // passed to MENU1, not the picture's size.
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(Qt::blue);
            QVERIFY(picture.save(QString::fromStdString((drive_.path() / "DUDUD" / "SELETOR.BMP").string())));
        }
        QWidget* selector = nullptr;
        QRect geometry;
        QVERIFY(runMainWindow({1024, 768}, [&](gui::TWindow& window) {
            // The label is looked up by the lower-case object name, whatever the file's spelling.
            selector = window.client()->findChild<QLabel*>("seletor");
            if (selector)
                geometry = selector->geometry();
        }));
        QCOMPARE(selector != nullptr, present);
        if (present)
            QCOMPARE(geometry, QRect(0, 0, 1024, 768));
        // Removed here as well as in init, so a failed comparison above still leaves no picture
        // behind.
        std::filesystem::remove(drive_.path() / "DUDUD" / "SELETOR.BMP");
    }
};

// QTEST_MAIN makes the QApplication and runs the slots. The moc include is needed because the
// Q_OBJECT class lives in this source file.
QTEST_MAIN(TestMenu1)
#include "tst_menu1.moc"
