#pragma once
// What the web panel's test programs share: the engine allowed to run (as
// root, with the sandbox this program turns off for itself), the dialog's
// panel and view found by name and kind, and actions taken once the dialog
// is ready. Included by one file of each of those programs only: it defines
// the test programs' answer to whether the sandbox may be off.
#include "platform/web/web_panel.h"
#include "session/sessao.h"
#include "support/process_state.h"
#include "support/shared_registers.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>

namespace vz::shell::test {
inline bool sandboxOffAllowed = false;
}

// The test programs' own answer; the program's is always false.
bool vz::web::sandboxOffAllowedForTests() { return vz::shell::test::sandboxOffAllowed; }

namespace vz::shell::test {

inline bool runAsRoot() { return geteuid() == 0; }

// The engine's sandbox cannot run as root: there, and only in these test
// programs, it is turned off for the engine this process starts.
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
    std::optional<vz::test::ScopedEnv> sandboxOff_;
};

inline QWidget* webPanel(QWidget& dialog) { return dialog.findChild<QWidget*>(QStringLiteral("webPanel")); }

inline QWidget* webView(QWidget& dialog)
{
    for (QWidget* widget : dialog.findChildren<QWidget*>())
        if (widget->inherits("QWebEngineView"))
            return widget;
    return nullptr;
}

// Runs `act` on the dialog once `ready` holds (or after 30 s, for the checks
// to fail), testing it from timer events: the dialog's own waits, which run
// below a driver's action, must be able to end first.
inline void actWhen(QWidget& dialog, std::function<bool()> ready, std::function<void()> act)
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

// A fresh session and the shared registers with one company, "07".
inline std::unique_ptr<registers::test::SharedRegisters> registersWithOneCompany()
{
    auto folder = std::make_unique<registers::test::SharedRegisters>();
    session::Sessao::reset();
    registers::test::SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "07"}, {"RASOEMP", "ALFA COMERCIO"}});
    return folder;
}

// A check that failed half-way must not leave the dialog waiting forever.
inline void closeIfOpen(QWidget& dialog)
{
    if (dialog.isVisible())
        static_cast<QDialog&>(dialog).reject();
}

} // namespace vz::shell::test
