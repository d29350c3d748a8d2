// The opening dialog with its web panel: the plug-in asked for with exactly
// its path and query, the dialog used by keyboard beside it, and links the
// operator follows opened in the desktop's browser. The page takes clicks, and
// the window's activation can be lost, only on a real window system: this
// program runs on an Xvfb display of its own where there is one.
#include "platform/net/fake_http_server.h"
#include "platform/net/url_catcher.h"
#include "shell/abertura.h"
#include "session/sessao.h"
#include "shell/web_panel_helper.h"
#include "support/dialog_controls.h"
#include "support/dialog_driver.h"
#include "support/private_display.h"
#include "support/process_state.h"
#include "support/shared_registers.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <cstdlib>

#include <memory>

namespace vz::shell {

using registers::test::SharedRegisters;
using vz::test::child;
using vz::test::DialogDriver;
using vz::test::FakeHttpServer;
using vz::test::ScopedEnv;
using namespace vz::shell::test;

namespace {

constexpr int kWideWidth = 432; // the panel's 151 beside the picture's 281
constexpr int kNarrowWidth = 285; // the picture's width and a margin

QString expectedPlugInRequest()
{
    return QStringLiteral("/plugins/likebox.php?href=https%3A%2F%2Fwww.rede-social.example%2Fvazezar%3Fref%3Dts"
                          "&width&height=558&colorscheme=light&show_faces=true&header=false&stream=true"
                          "&show_border=false");
}

} // namespace

class TestWebPanelShown : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder_ = registersWithOneCompany();
        QVERIFY(openCompanyRegister());
    }

    void cleanup() { folder_.reset(); }

    // Online: the panel beside the picture asks the network for the plug-in
    // with exactly its path and query; the dialog is used by keyboard meanwhile.
    void panelShowsThePlugInAndTheDialogWorksByKeyboard()
    {
        const EngineMayRun mayRun;
        if (!web::webPanelAvailable())
            QSKIP("the web engine's sandbox cannot run on this machine (it needs user namespaces)");
        FakeHttpServer network;
        network.answer(200, "<html><body><a href='/a'>a</a> <a href='/b'>b</a></body></html>", "text/html");
        ScopedEnv host("VAZEZAR_WEB_HOST", "localhost");
        ScopedEnv site("VAZEZAR_SOCIAL_SITE", network.url(QString()).toEncoded());
        ScopedEnv page("VAZEZAR_SOCIAL_PAGE", "https://www.rede-social.example/vazezar?ref=ts");

        Seen seen;
        DialogDriver driver;
        driver.when(QStringLiteral("ABERTURA"), [&](QWidget& dialog) {
            actWhen(
                // The panel shows once its page has loaded; the dialog then
                // gets the keyboard back.
                dialog,
                [&dialog] { return webView(dialog) && webView(dialog)->isVisible() && dialog.isActiveWindow(); },
                [&] {
                    useByKeyboard(dialog, seen);
                    closeIfOpen(dialog);
                });
        });
        QVERIFY(runCompanyDialog(CompanyDialog::Opening));
        QCOMPARE(driver.pending(), std::size_t(0));
        QVERIFY(web::webEngineStarted());
        QCOMPARE(seen.panelPlace, QRect(281, 0, 151, 210));
        QCOMPARE(seen.width, kWideWidth);
        QCOMPARE(network.paths().value(0), expectedPlugInRequest());
        QCOMPARE(seen.name, QStringLiteral("ALFA COMERCIO"));
        QVERIFY2(!seen.focus.contains(QStringLiteral("(web panel)")), qPrintable(seen.focus.join(u',')));
        QCOMPARE(session::Sessao::VNUMREMP.get(), QStringLiteral("07"));
    }

    // While its page has not come, the panel shows nothing (no empty white
    // block); a page that cannot be loaded (the server refuses) hides the
    // panel, and the dialog, as narrow as offline, is centred again.
    void panelWaitsForItsPageAndGoesWhenItFails()
    {
        const EngineMayRun mayRun;
        if (!web::webPanelAvailable())
            QSKIP("the web engine's sandbox cannot run on this machine (it needs user namespaces)");
        ScopedEnv host("VAZEZAR_WEB_HOST", "localhost");
        FakeHttpServer silent;
        silent.staySilent();
        bool viewShownWhileWaiting = true;
        {
            ScopedEnv site("VAZEZAR_SOCIAL_SITE", silent.url(QString()).toEncoded());
            DialogDriver driver;
            driver.when(QStringLiteral("ABERTURA"), [&](QWidget& dialog) {
                actWhen(
                    dialog, [&silent] { return silent.requestCount() > 0; },
                    [&] {
                        QTest::qWait(500); // the page's request is out, no answer comes
                        viewShownWhileWaiting = !webView(dialog) || webView(dialog)->isVisible();
                        QTest::keyClick(&dialog, Qt::Key_Escape);
                    });
            });
            QVERIFY(!runCompanyDialog(CompanyDialog::Opening));
            QCOMPARE(driver.pending(), std::size_t(0));
        }
        QVERIFY(!viewShownWhileWaiting);

        ScopedEnv site("VAZEZAR_SOCIAL_SITE", QByteArray("http://") + FakeHttpServer::closedHostAndPort().toUtf8());
        bool panelShown = true;
        int width = 0;
        QPoint centre;
        DialogDriver driver;
        driver.when(QStringLiteral("ABERTURA"), [&](QWidget& dialog) {
            actWhen(
                dialog, [&dialog] { return webView(dialog) && webPanel(dialog)->isHidden(); },
                [&] {
                    panelShown = webPanel(dialog)->isVisible();
                    width = dialog.width();
                    centre = dialog.geometry().center();
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                });
        });
        QVERIFY(!runCompanyDialog(CompanyDialog::Opening));
        QCOMPARE(driver.pending(), std::size_t(0));
        QVERIFY(!panelShown);
        QCOMPARE(width, kNarrowWidth);
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY2(std::abs(centre.x() - screenCentre.x()) <= 1,
                 qPrintable(QStringLiteral("%1 against %2").arg(centre.x()).arg(screenCentre.x())));
    }

    // Clicked links, also one meant for a new window, open in the desktop's
    // browser and not in the panel; the page's own window.open opens nothing.
    void followedLinksOpenInTheBrowser()
    {
        const EngineMayRun mayRun;
        if (!web::webPanelAvailable())
            QSKIP("the web engine's sandbox cannot run on this machine (it needs user namespaces)");
        if (QGuiApplication::platformName() == u"offscreen")
            QSKIP("Xvfb is missing: on the offscreen platform the page takes no clicks");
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
                        closeIfOpen(dialog);
                        return;
                    }
                    // Leaving the number field for the panel runs its check: a company first.
                    vz::test::typeAndLeave(dialog, QStringLiteral("ONUMREMP"), QStringLiteral("7"), Qt::Key_Tab);
                    // A loaded page may not take clicks yet on a busy machine:
                    // each link is clicked again until the browser has it.
                    const QUrl nova = network.url(QStringLiteral("/nova"));
                    const QUrl seguido = network.url(QStringLiteral("/seguido"));
                    auto* clicker = new QTimer(&dialog);
                    QObject::connect(clicker, &QTimer::timeout, clicker, [=, &browser] {
                        if (!browser.opened.contains(nova))
                            QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(60, 50));
                        else if (!browser.opened.contains(seguido))
                            QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(60, 150));
                    });
                    clicker->start(500);
                    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(60, 50));
                    actWhen(
                        dialog, [&browser, seguido] { return browser.opened.contains(seguido); },
                        [&dialog] { closeIfOpen(dialog); });
                });
        });
        QVERIFY(!runCompanyDialog(CompanyDialog::Opening));
        QCOMPARE(driver.pending(), std::size_t(0));
        QList<QUrl> opened; // a click taken late may open its link twice
        for (const QUrl& url : browser.opened)
            if (!opened.contains(url))
                opened.append(url);
        QCOMPARE(opened, (QList<QUrl>{network.url(QStringLiteral("/nova")), network.url(QStringLiteral("/seguido"))}));
        for (const QString& path : {QStringLiteral("/nova"), QStringLiteral("/seguido"), QStringLiteral("/janela")})
            QVERIFY2(!network.paths().contains(path), qPrintable(path));
    }

private:
    struct Seen {
        QRect panelPlace;
        int width = 0;
        QString name;
        QStringList focus; // the focus, Tab after Tab
    };

    // Types the company number, leaves with Tab, goes round the dialog with
    // Tab and presses Ok by its letter.
    static void useByKeyboard(QWidget& dialog, Seen& seen)
    {
        QWidget* panel = webPanel(dialog);
        if (panel && panel->isVisible() && webView(dialog))
            seen.panelPlace = panel->geometry();
        seen.width = dialog.width();
        vz::test::typeAndLeave(dialog, QStringLiteral("ONUMREMP"), QStringLiteral("7"), Qt::Key_Tab);
        seen.name = child<QLabel>(dialog, QStringLiteral("ORASOEMP")).text().trimmed();
        QVERIFY2(QApplication::focusWidget(), "the dialog lost the keyboard when the panel showed");
        for (int i = 0; i < 6; ++i) {
            QWidget* focus = QApplication::focusWidget();
            seen.focus << (focus ? focus->objectName() : QStringLiteral("(none)"));
            if (focus && panel && panel->isAncestorOf(focus))
                seen.focus << QStringLiteral("(web panel)");
            QTest::keyClick(focus ? focus : &dialog, Qt::Key_Tab);
        }
        vz::test::pressByMnemonic(dialog, QStringLiteral("&Ok"), Qt::Key_O);
    }

    std::unique_ptr<SharedRegisters> folder_;
};

} // namespace vz::shell

int main(int argc, char** argv)
{
    const vz::test::PrivateDisplay display;
    if (display.started()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", display.name());
    }
    QApplication app(argc, argv);
    vz::shell::TestWebPanelShown test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_web_panel_shown.moc"
#include "platform/net/moc_url_catcher.cpp"
