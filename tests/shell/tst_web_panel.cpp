// The opening dialog's web panel: shown only when the maker's web server
// resolves and the web engine may run, it asks the social network for the
// plug-in page, hands the links the operator follows to the desktop's browser,
// and leaves the dialog working by keyboard. The engine starts once per
// process, so the cases where it must not start come first.
#include "platform/net/fake_http_server.h"
#include "platform/net/url_catcher.h"
#include "platform/web/web_panel.h"
#include "shell/abertura.h"
#include "shell/sessao.h"
#include "support/dialog_controls.h"
#include "support/dialog_driver.h"
#include "support/process_state.h"
#include "support/shared_registers.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {
bool sandboxOffAllowed = false;
}

// This test program's own answer; the program's is always false.
bool vz::web::sandboxOffAllowedForTests() { return sandboxOffAllowed; }

namespace vz::shell {

using registers::test::SharedRegisters;
using vz::test::child;
using vz::test::DialogDriver;
using vz::test::FakeHttpServer;
using vz::test::ScopedEnv;

namespace {

constexpr int kNarrowWidth = 285; // the picture's width and a margin
constexpr int kWideWidth = 432;   // with the panel's 151 beside the picture's 281

bool runAsRoot() { return geteuid() == 0; }

// The engine's sandbox cannot run as root: there, and only in this program,
// it is turned off for the engine this process starts.
class EngineMayRun {
public:
    EngineMayRun()
    {
        if (runAsRoot()) {
            sandboxOff_.emplace("QTWEBENGINE_DISABLE_SANDBOX", QByteArray("1"));
            sandboxOffAllowed = true;
        }
    }
    ~EngineMayRun() { sandboxOffAllowed = false; }
    EngineMayRun(const EngineMayRun&) = delete;
    EngineMayRun& operator=(const EngineMayRun&) = delete;

private:
    std::optional<ScopedEnv> sandboxOff_;
};

QWidget* webPanel(QWidget& dialog) { return dialog.findChild<QWidget*>(QStringLiteral("webPanel")); }

QWidget* webView(QWidget& dialog)
{
    for (QWidget* widget : dialog.findChildren<QWidget*>())
        if (widget->inherits("QWebEngineView"))
            return widget;
    return nullptr;
}

// Runs `act` on the dialog once `ready` holds (or after 30 s, for the checks
// to fail), testing it from timer events: the dialog's own waits, which run
// below a driver's action, must be able to end first.
void actWhen(QWidget& dialog, std::function<bool()> ready, std::function<void()> act)
{
    auto* timer = new QTimer(&dialog);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        if (!ready() && clock->elapsed() < 30000)
            return;
        timer->stop();
        timer->deleteLater();
        act();
    });
    timer->start(20);
}

QString expectedPlugInRequest()
{
    return QStringLiteral("/plugins/likebox.php?href=https%3A%2F%2Fwww.rede-social.example%2Fvazezar%3Fref%3Dts"
                          "&width&height=558&colorscheme=light&show_faces=true&header=false&stream=true"
                          "&show_border=false");
}

} // namespace

class TestWebPanel : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder_ = std::make_unique<SharedRegisters>();
        Sessao::reset();
        Sessao::USUARIO.set(QStringLiteral("Operador"));
        SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "07"}, {"RASOEMP", "ALFA COMERCIO"}});
        QVERIFY(openCompanyRegister());
    }

    void cleanup() { folder_.reset(); }

    // Each case: the panel is not shown, the dialog keeps the picture's width,
    // and no part of the web engine was made.
    void noPanelAndNoEngine_data()
    {
        QTest::addColumn<bool>("engineMayRun");
        QTest::addColumn<QByteArray>("webHost");
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("onlyAsRoot");
        QTest::newRow("offline") << true << QByteArray("offline.invalid") << QByteArray() << QByteArray() << false;
        QTest::newRow("the engine's helper process is missing")
            << true << QByteArray("localhost") << QByteArray("QTWEBENGINEPROCESS_PATH")
            << QByteArray("/nonexistent/QtWebEngineProcess") << false;
        QTest::newRow("sandbox turned off by its variable")
            << false << QByteArray("localhost") << QByteArray("QTWEBENGINE_DISABLE_SANDBOX") << QByteArray("1")
            << false;
        QTest::newRow("sandbox turned off by the engine's flags")
            << false << QByteArray("localhost") << QByteArray("QTWEBENGINE_CHROMIUM_FLAGS")
            << QByteArray("--disable-gpu --no-sandbox") << false;
        QTest::newRow("run as root") << false << QByteArray("localhost") << QByteArray() << QByteArray() << true;
    }

    void noPanelAndNoEngine()
    {
        QFETCH(bool, engineMayRun);
        QFETCH(QByteArray, webHost);
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(bool, onlyAsRoot);
        if (onlyAsRoot && !runAsRoot())
            QSKIP("only a run as root has this case");
        std::optional<EngineMayRun> mayRun;
        if (engineMayRun)
            mayRun.emplace();
        ScopedEnv host("VAZEZAR_WEB_HOST", webHost);
        std::optional<ScopedEnv> setting;
        if (!variable.isEmpty())
            setting.emplace(variable.constData(), value);
        FakeHttpServer network;
        ScopedEnv site("VAZEZAR_SOCIAL_SITE", network.url(QString()).toEncoded());

        bool panelShown = true;
        int width = 0;
        DialogDriver driver;
        driver.when(QStringLiteral("ABERTURA"), [&](QWidget& dialog) {
            actWhen(
                dialog, [&dialog] { return !webPanel(dialog) || webPanel(dialog)->isHidden(); },
                [&] {
                    panelShown = webPanel(dialog) && webPanel(dialog)->isVisible();
                    width = dialog.width();
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                });
        });
        QVERIFY(!runCompanyDialog(CompanyDialog::Opening));
        QCOMPARE(driver.pending(), std::size_t(0));
        QVERIFY(!panelShown);
        QCOMPARE(width, kNarrowWidth);
        QVERIFY(!web::webEngineStarted());
        QCOMPARE(network.requestCount(), 0);
    }

    // Online: the panel beside the picture asks the network for the plug-in
    // with exactly its path and query; the dialog is used by keyboard meanwhile.
    void panelShowsThePlugInAndTheDialogWorksByKeyboard()
    {
        const EngineMayRun mayRun;
        if (!web::webPanelAvailable())
            QSKIP("the web engine's sandbox cannot run on this machine (it needs user namespaces)");
        FakeHttpServer network;
        network.answer(200, "<html><body><p>Vazezar</p></body></html>", "text/html");
        ScopedEnv host("VAZEZAR_WEB_HOST", "localhost");
        ScopedEnv site("VAZEZAR_SOCIAL_SITE", network.url(QString()).toEncoded());
        ScopedEnv page("VAZEZAR_SOCIAL_PAGE", "https://www.rede-social.example/vazezar?ref=ts");

        QRect panelPlace;
        int width = 0;
        QStringList focusWhileTabbing;
        QString shownName;
        DialogDriver driver;
        driver.when(QStringLiteral("ABERTURA"), [&](QWidget& dialog) {
            actWhen(
                dialog, [&network] { return network.requestCount() > 0; },
                [&] {
                    QWidget* panel = webPanel(dialog);
                    if (panel && panel->isVisible() && webView(dialog))
                        panelPlace = panel->geometry();
                    width = dialog.width();
                    vz::test::typeAndLeave(dialog, QStringLiteral("ONUMREMP"), QStringLiteral("7"), Qt::Key_Tab);
                    shownName = child<QLabel>(dialog, QStringLiteral("ORASOEMP")).text().trimmed();
                    for (int i = 0; i < 6; ++i) {
                        QWidget* focus = QApplication::focusWidget();
                        focusWhileTabbing << (focus ? focus->objectName() : QStringLiteral("(none)"));
                        if (focus && webPanel(dialog)->isAncestorOf(focus))
                            focusWhileTabbing << QStringLiteral("(web panel)");
                        QTest::keyClick(focus ? focus : &dialog, Qt::Key_Tab);
                    }
                    vz::test::pressByMnemonic(dialog, QStringLiteral("&Ok"), Qt::Key_O);
                });
        });
        QVERIFY(runCompanyDialog(CompanyDialog::Opening));
        QCOMPARE(driver.pending(), std::size_t(0));
        QVERIFY(web::webEngineStarted());
        QCOMPARE(panelPlace, QRect(281, 0, 151, 210));
        QCOMPARE(width, kWideWidth);
        QCOMPARE(network.paths().value(0), expectedPlugInRequest());
        QCOMPARE(shownName, QStringLiteral("ALFA COMERCIO"));
        QVERIFY2(!focusWhileTabbing.contains(QStringLiteral("(web panel)")), qPrintable(focusWhileTabbing.join(u',')));
        QCOMPARE(Sessao::VNUMREMP.get(), QStringLiteral("07"));
    }

    // A link the operator follows, also one meant for a new window, opens in
    // the desktop's browser and not in the panel; a window the page opens by
    // itself is not opened at all.
    void followedLinksOpenInTheBrowser()
    {
        const EngineMayRun mayRun;
        if (!web::webPanelAvailable())
            QSKIP("the web engine's sandbox cannot run on this machine (it needs user namespaces)");
        FakeHttpServer network;
        network.answer(200,
                       "<html><body style='margin:0'>"
                       "<a href='/nova' target='_blank' style='display:block;height:100px'>nova</a>"
                       "<a href='/seguido' style='display:block;height:100px'>seguido</a>"
                       "<script>window.open('/janela');"
                       "window.onload = function() { fetch('/pronta'); };</script>"
                       "</body></html>",
                       "text/html");
        ScopedEnv host("VAZEZAR_WEB_HOST", "localhost");
        ScopedEnv site("VAZEZAR_SOCIAL_SITE", network.url(QString()).toEncoded());
        vz::test::UrlCatcher browser;

        DialogDriver driver;
        driver.when(QStringLiteral("ABERTURA"), [&](QWidget& dialog) {
            actWhen(
                dialog, [&network] { return network.paths().contains(QStringLiteral("/pronta")); },
                [&] {
                    QWidget* view = webView(dialog);
                    QWidget* page = view ? view->focusProxy() : nullptr;
                    if (!page) {
                        QTest::keyClick(&dialog, Qt::Key_Escape);
                        return;
                    }
                    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(60, 50));
                    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(60, 150));
                    actWhen(
                        dialog, [&browser] { return browser.opened.size() >= 2; },
                        [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
                });
        });
        QVERIFY(!runCompanyDialog(CompanyDialog::Opening));
        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(browser.opened, (QList<QUrl>{network.url(QStringLiteral("/nova")),
                                               network.url(QStringLiteral("/seguido"))}));
        for (const QString& path : {QStringLiteral("/nova"), QStringLiteral("/seguido"), QStringLiteral("/janela")})
            QVERIFY2(!network.paths().contains(path), qPrintable(path));
    }

private:
    std::unique_ptr<SharedRegisters> folder_;
};

} // namespace vz::shell

QTEST_MAIN(vz::shell::TestWebPanel)
#include "tst_web_panel.moc"
#include "platform/net/moc_url_catcher.cpp"
