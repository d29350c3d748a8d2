// The support links reach the desktop's browser (caught here by URL handlers),
// the old support menu's items run them, and a command line starts its
// program directly, never through a shell.
#include "platform/gui/boxscript.h"
#include "platform/gui/menu.h"
#include "old_menus/apoio.h"
#include "shell/features.h"
#include "site/suporte.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

#include <filesystem>

using namespace vz;

// Stands in for the browser: keeps every address handed to it.
class Browser : public QObject {
    Q_OBJECT
public:
    // Addresses in the order they were handed over.
    QList<QUrl> opened;
public slots:
    // A slot, because QDesktopServices calls the handler by the method name given in
    // setUrlHandler.
    void open(const QUrl& url) { opened.append(url); }
};

class TestSuporte : public QObject {
    Q_OBJECT

    Browser browser_;

    // Returns the first action whose text matches exactly, ampersands and trailing blanks
    // included, or null so the caller can QVERIFY it.
    QAction* menuItem(gui::TMenu& menu, const QString& caption)
    {
        for (QAction* action : menu.actions())
            if (action->text() == caption)
                return action;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // Routes http and https addresses to browser_, so an opened link lands in opened instead
        // of starting a real browser.
        QDesktopServices::setUrlHandler("http", &browser_, "open");
        QDesktopServices::setUrlHandler("https", &browser_, "open");
    }
    void cleanupTestCase()
    {
        // Unregistered at the end so no handler points at browser_ after the test object is gone.
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
    }
    void init()
    {
        browser_.opened.clear();
        // Resetting features keeps anything registered earlier from catching the routines these
        // tests call.
        shell::resetFeatures();
    }

    void runexplOpensTheAddress()
    {
        // RUNEXPL hands the address over exactly as given, query included.
        site::RUNEXPL(QStringLiteral("https://suporte.exemplo.test/pagina?a=1"));
        QCOMPARE(browser_.opened, QList<QUrl>{QUrl("https://suporte.exemplo.test/pagina?a=1")});
    }

    void supportMenuItemsOpenTheirPages()
    {
        const test::ScopedEnv site("VAZEZAR_SUPPORT_SITE", "https://suporte.exemplo.test");
        const test::ScopedEnv code("VAZEZAR_SUPPORT_CODE", "987");
        // With the public test host reachable, the chat item opens its page; the offline test
        // below uses a host that cannot be reached and gets an alert instead.
        const test::ScopedEnv online("VAZEZAR_PUBLIC_TEST_HOST", "localhost");
        const test::ScopedEnv web("VAZEZAR_WEB_HOST", "www.exemplo.test");
        // Records boxes instead of showing them; staying empty shows that neither item raised an
        // alert.
        gui::BoxScript boxes;
        gui::TMenu menu(nullptr);
        old_menus::MENU1_14(menu);
        QAction* support = menuItem(menu, QStringLiteral("Instalar Suporte Automatico - LOGMEIN"));
        QAction* chat = menuItem(menu, QStringLiteral("Chat Msn"));
        QVERIFY(support && chat);
        support->trigger();
        chat->trigger();
        // Pages arrive in trigger order: the installer address built from site and code, then the
        // chat page on the web host.
        QCOMPARE(browser_.opened, (QList<QUrl>{QUrl("https://suporte.exemplo.test/i?l=en&c=987"),
                                                QUrl("http://www.exemplo.test/livechat.html")}));
        QVERIFY(boxes.shown().empty());
    }

    void chatOfflineSaysSo()
    {
        // The .invalid top-level domain is reserved and never resolves, so the chat finds no
        // connection.
        const test::ScopedEnv offline("VAZEZAR_PUBLIC_TEST_HOST", "nenhum-host.invalid");
        gui::BoxScript boxes;
        site::CHATMSN();
        QVERIFY(browser_.opened.isEmpty());
        QCOMPARE(boxes.shown(), (std::vector<gui::ShownBox>{{gui::BoxKind::Alert,
                                                             QStringLiteral("A Internet não está Conectada"),
                                                             QStringLiteral("Alert")}}));
    }

    void runoutlookStartsTheProgramWithoutAShell()
    {
        test::TempFolder folder;
        // Relative paths in the commands resolve inside the temporary folder.
        const test::ScopedWorkingFolder here(folder.path());
        const auto started = folder.file("started dir");
        // The quotes keep the blank, so one folder "started dir" is made; the program runs on its
        // own, hence QTRY waits for the folder to appear.
        QCOMPARE(site::RUNOUTLOOK(QStringLiteral("mkdir \"started dir\"")), site::kProgramStarted);
        QTRY_VERIFY(std::filesystem::is_directory(started));
        // Shell syntax is only text for the program: echo prints it, nothing is redirected.
        QCOMPARE(site::RUNOUTLOOK(QStringLiteral("echo x > redirected")), site::kProgramStarted);
        // A later program that finishes marks time for the echo before it; the extra wait then
        // gives a redirect the chance to have happened, had there been one.
        QCOMPARE(site::RUNOUTLOOK(QStringLiteral("mkdir after")), site::kProgramStarted);
        QTRY_VERIFY(std::filesystem::is_directory(folder.file("after")));
        QTest::qWait(200);
        QVERIFY(!std::filesystem::exists(folder.file("redirected")));
        // An unknown program and an empty command both report kProgramNotFound.
        QCOMPARE(site::RUNOUTLOOK(QStringLiteral("no-such-program-here")), site::kProgramNotFound);
        QCOMPARE(site::RUNOUTLOOK(QString()), site::kProgramNotFound);
    }
};

QTEST_MAIN(TestSuporte)
#include "tst_suporte.moc"
