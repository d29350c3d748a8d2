#pragma once
// A panel of outside web content inside one of our dialogs. The page runs in
// the web engine's sandbox with no access to local files, opens no windows,
// and a link the operator follows goes to the desktop's browser.
#include <QUrl>

#include <functional>

class QWidget;

namespace vz::web {

// Whether the web engine can run a panel here and now: its helper process is
// installed and its sandbox can run. The sandbox cannot run as root or
// without user namespaces, and it is off when the environment or the
// command line says so; in those cases there is no panel (tests may allow
// a sandbox they turned off themselves, see below).
bool webPanelAvailable();

// Starts the engine (once per process) and fills `place` with a view that
// loads `url`, shown once the page has loaded. False, with nothing created,
// when the panel is not available. `failed` runs when the page cannot be
// loaded (a server that refuses or does not answer) or its process ends
// abnormally.
bool openWebPanel(QWidget& place, const QUrl& url, const std::function<void()>& failed);

// True once a web panel has started the engine in this process.
bool webEngineStarted();

// Defined weak (false) here; only a test program defines it strongly, so the
// program itself has no way to run a panel with the sandbox turned off.
bool sandboxOffAllowedForTests();

} // namespace vz::web
