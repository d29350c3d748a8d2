// The opening dialog's web panel: shown only when the maker's web server
// resolves and the web engine may run, it asks the social network for the
// plug-in page and leaves the dialog working by keyboard. The engine starts
// once per process, so the cases where it must not start come first.
#include "platform/net/fake_http_server.h"
#include "shell/abertura.h"
#include "shell/sessao.h"
#include "shell/web_panel_helper.h"
#include "support/dialog_controls.h"
#include "support/dialog_driver.h"
#include "support/process_state.h"
#include "support/shared_registers.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>
#include <optional>

namespace vz::shell {

using registers::test::SharedRegisters;
using vz::test::child;
using vz::test::DialogDriver;
using vz::test::FakeHttpServer;
using vz::test::ScopedEnv;
using namespace vz::shell::test;

namespace {

constexpr int kNarrowWidth = 285; // the picture's width and a margin
constexpr int kWideWidth = 432;   // with the panel's 151 beside the picture's 281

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
        network.answer(200, "<html><body><a href='/a'>a</a> <a href='/b'>b</a></body></html>", "text/html");
        ScopedEnv host("VAZEZAR_WEB_HOST", "localhost");
        ScopedEnv site("VAZEZAR_SOCIAL_SITE", network.url(QString()).toEncoded());
        ScopedEnv page("VAZEZAR_SOCIAL_PAGE", "https://www.rede-social.example/vazezar?ref=ts");

        Seen seen;
        DialogDriver driver;
        driver.when(QStringLiteral("ABERTURA"), [&](QWidget& dialog) {
            actWhen(
                dialog, [&network] { return network.requestCount() > 0; },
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
        QCOMPARE(Sessao::VNUMREMP.get(), QStringLiteral("07"));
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

QTEST_MAIN(vz::shell::TestWebPanel)
#include "tst_web_panel.moc"
