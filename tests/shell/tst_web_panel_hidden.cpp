// The opening dialog without its web panel: offline, or where the web engine
// may not run, no part of the engine is made. The engine starts once per
// process: none of these cases may follow one that shows the panel.
#include "platform/net/fake_http_server.h"
#include "shell/abertura.h"
#include "session/sessao.h"
#include "shell/web_panel_helper.h"
#include "support/dialog_driver.h"
#include "support/process_state.h"
#include "support/shared_registers.h"

#include <QTest>

#include <memory>
#include <optional>

namespace vz::shell {

using registers::test::SharedRegisters;
using vz::test::DialogDriver;
using vz::test::FakeHttpServer;
using vz::test::ScopedEnv;
using namespace vz::shell::test;

namespace {

constexpr int kNarrowWidth = 285; // the picture's width and a margin

} // namespace

class TestWebPanelHidden : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder_ = registersWithOneCompany();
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

private:
    std::unique_ptr<SharedRegisters> folder_;
};

} // namespace vz::shell

QTEST_MAIN(vz::shell::TestWebPanelHidden)
#include "tst_web_panel_hidden.moc"
