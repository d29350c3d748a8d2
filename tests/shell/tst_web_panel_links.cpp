// Links in the opening dialog's web panel: one the operator follows, also one
// meant for a new window, opens in the desktop's browser and not in the panel;
// a window the page opens by itself is not opened at all. The page takes
// clicks only on a real window system, so this program runs on an Xvfb display
// of its own.
#include "platform/net/fake_http_server.h"
#include "platform/net/url_catcher.h"
#include "shell/abertura.h"
#include "shell/sessao.h"
#include "shell/web_panel_helper.h"
#include "support/dialog_controls.h"
#include "support/dialog_driver.h"
#include "support/private_display.h"
#include "support/process_state.h"
#include "support/shared_registers.h"

#include <QApplication>
#include <QTest>

#include <memory>

namespace vz::shell {

using registers::test::SharedRegisters;
using vz::test::DialogDriver;
using vz::test::FakeHttpServer;
using vz::test::ScopedEnv;
using namespace vz::shell::test;

// Checks that links in the opening dialog's web panel go to the desktop's browser: both clicked
// links reach the catcher in order, and the panel itself never requests them or the page's own
// window.open target.
class TestWebPanelLinks : public QObject {
    Q_OBJECT

private slots:
    // Each case gets a fresh register folder and session, with one company numbered 07 named ALFA
    // COMERCIO, so that typing 7 in the number field finds a company before the panel is clicked.
    void init()
    {
        folder_ = std::make_unique<SharedRegisters>();
        Sessao::reset();
        SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "07"}, {"RASOEMP", "ALFA COMERCIO"}});
        QVERIFY(openCompanyRegister());
    }

    // Dropping the folder after each case keeps the next case from seeing its registers.
    void cleanup() { folder_.reset(); }

    void followedLinksOpenInTheBrowser()
    {
        // Kept alive for the whole case, because its scope decides whether the web engine may
        // start while the dialog runs.
        const EngineMayRun mayRun;
        if (!web::webPanelAvailable())
            QSKIP("the web engine's sandbox cannot run on this machine (it needs user namespaces)");
        if (QGuiApplication::platformName() == u"offscreen")
            QSKIP("Xvfb is missing: on the offscreen platform the page takes no clicks");
        FakeHttpServer network;
        // The fake server gives this page for its address. With a zero margin and two 100-pixel
        // blocks, /nova fills y 0 to 99 and /seguido fills y 100 to 199, which is why the clicks
        // below land at y 50 and y 150. The fetch of /pronta in onload tells the test that the
        // page has loaded.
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
        // Records in opened each address handed to the desktop's browser, so the case can check
        // them without a real browser starting.
        vz::test::UrlCatcher browser;

        DialogDriver driver;
        driver.when(QStringLiteral("ABERTURA"), [&](QWidget& dialog) {
            // Acts only after /pronta has been requested, that is, once the page's onload has run.
            actWhen(
                dialog, [&network] { return network.paths().contains(QStringLiteral("/pronta")); },
                [&] {
                    QWidget* view = webView(dialog);
                    // The view's focus proxy is the widget that takes the mouse events. If there
                    // is none, the dialog is closed so the run returns and the checks below fail
                    // instead of hanging.
                    QWidget* page = view ? view->focusProxy() : nullptr;
                    if (!page) {
                        closeIfOpen(dialog);
                        return;
                    }
                    // Leaving the number field for the panel runs its check: a company first.
                    vz::test::typeAndLeave(dialog, QStringLiteral("ONUMREMP"), QStringLiteral("7"), Qt::Key_Tab);
                    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(60, 50));
                    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(60, 150));
                    // Waits until both links have reached the browser before closing the dialog.
                    actWhen(
                        dialog, [&browser] { return browser.opened.size() >= 2; },
                        [&dialog] { closeIfOpen(dialog); });
                });
        });
        // The dialog is left without Ok, so the run gives false.
        QVERIFY(!runCompanyDialog(CompanyDialog::Opening));
        QCOMPARE(driver.pending(), std::size_t(0));
        // Exactly these two addresses, in the order they were clicked; no /janela entry, because
        // the page's own window.open must open nothing.
        QCOMPARE(browser.opened, (QList<QUrl>{network.url(QStringLiteral("/nova")),
                                               network.url(QStringLiteral("/seguido"))}));
        // A path absent from the server's log shows that the panel itself never loaded it.
        for (const QString& path : {QStringLiteral("/nova"), QStringLiteral("/seguido"), QStringLiteral("/janela")})
            QVERIFY2(!network.paths().contains(path), qPrintable(path));
    }

private:
    std::unique_ptr<SharedRegisters> folder_;
};

} // namespace vz::shell

int main(int argc, char** argv)
{
    // The display must be chosen before QApplication is built, because the platform is read then.
    // Without a private display, the inherited platform is used and the case may skip on
    // offscreen.
    const vz::test::PrivateDisplay display;
    if (display.started()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", display.name());
    }
    QApplication app(argc, argv);
    vz::shell::TestWebPanelLinks test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_web_panel_links.moc"
#include "platform/net/moc_url_catcher.cpp"
