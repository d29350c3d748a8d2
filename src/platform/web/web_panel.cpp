// The web engine behind the panel. Its headers are heavy: they stay in this file.
#include "platform/web/web_panel.h"

#include "platform/net/browser.h"

#include <QChildEvent>
#include <QVBoxLayout>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWidget>

#include <memory>

namespace vz::web {

namespace {

bool engineStarted = false;

// Only web addresses go to the browser: a page's link never opens a local
// file or another program through the desktop.
void handToBrowser(const QUrl& url)
{
    if (url.scheme() == u"http" || url.scheme() == u"https")
        net::openInBrowser(url);
}

// Outside content: what it may not do is refused here.
class OutsidePage : public QWebEnginePage {
public:
    OutsidePage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent)
    {
        // A link meant for a new window (target "_blank") also goes to the browser;
        // windows a script opens on its own are blocked by the settings.
        connect(this, &QWebEnginePage::newWindowRequested, this, [](QWebEngineNewWindowRequest& request) {
            if (request.isUserInitiated())
                handToBrowser(request.requestedUrl());
        });
        connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
            setFeaturePermission(origin, feature, PermissionDeniedByUser);
        });
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool /*isMainFrame*/) override
    {
        if (type != NavigationTypeLinkClicked)
            return true;
        handToBrowser(url);
        return false;
    }
    QWebEnginePage* createWindow(WebWindowType /*type*/) override { return nullptr; }
    // No local file is ever handed to the page.
    QStringList chooseFiles(FileSelectionMode /*mode*/, const QStringList& /*oldFiles*/,
                            const QStringList& /*acceptedMimeTypes*/) override
    {
        return {};
    }
};

void restrict(QWebEngineSettings& settings)
{
    using S = QWebEngineSettings;
    for (const S::WebAttribute off :
         {S::LocalContentCanAccessFileUrls, S::LocalContentCanAccessRemoteUrls, S::JavascriptCanOpenWindows,
          S::JavascriptCanAccessClipboard, S::JavascriptCanPaste, S::PluginsEnabled, S::FullScreenSupportEnabled,
          S::ScreenCaptureEnabled, S::AllowRunningInsecureContent, S::AllowGeolocationOnInsecureOrigins,
          S::AllowWindowActivationFromJavaScript, S::NavigateOnDropEnabled, S::FocusOnNavigationEnabled})
        settings.setAttribute(off, false);
    settings.setAttribute(S::WebRTCPublicInterfacesOnly, true);
}

// Making or showing the engine's drawing widgets makes their window's native
// window anew, which is then not active: the keyboard goes back to it.
template <class Work>
void keepingActivation(QWidget& window, Work work)
{
    const bool wasActive = window.isActiveWindow();
    work();
    if (wasActive)
        window.activateWindow();
}

// The view with its own profile: off the record (nothing of the page is kept
// on disk), and destroyed after the page that uses it. It stays hidden until
// its page has loaded, so that no empty panel is shown meanwhile.
class WebPanel : public QWidget {
public:
    WebPanel(QWidget& place, const QUrl& url, const std::function<void()>& failed)
        : QWidget(&place), profile_(std::make_unique<QWebEngineProfile>()),
          view_(std::make_unique<QWebEngineView>(this))
    {
        hide();
        restrict(*profile_->settings());
        auto* page = new OutsidePage(profile_.get(), view_.get());
        connect(page, &QWebEnginePage::renderProcessTerminated, this,
                [failed](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                    if (status != QWebEnginePage::NormalTerminationStatus && failed)
                        failed();
                });
        // The engine may go on to its own error page after a failure: a panel
        // whose page failed once is never shown.
        connect(page, &QWebEnginePage::loadFinished, this, [this, failed](bool loaded) {
            if (!loaded) {
                pageFailed_ = true;
                if (failed)
                    failed();
            } else if (!pageFailed_ && isHidden()) {
                keepingActivation(*window(), [this] { show(); });
            }
        });
        view_->setPage(page);
        view_->setContextMenuPolicy(Qt::NoContextMenu);
        view_->setFocusPolicy(Qt::ClickFocus);
        view_->installEventFilter(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view_.get());
        auto* placeLayout = new QVBoxLayout(&place);
        placeLayout->setContentsMargins(0, 0, 0, 0);
        placeLayout->addWidget(this);
        view_->load(url);
    }

protected:
    // The widget the engine draws the page in takes the focus on a click
    // only: Tab, which the page would keep going round its own links, stays
    // with the dialog's fields.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == view_.get() && event->type() == QEvent::ChildPolished)
            if (auto* drawn = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                drawn->setFocusPolicy(Qt::ClickFocus);
        return QWidget::eventFilter(watched, event);
    }

private:
    // Members are destroyed in reverse order, before the panel's children: the
    // view with its page first, then the profile the page used.
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<QWebEngineView> view_;
    bool pageFailed_ = false;
};

} // namespace

bool openWebPanel(QWidget& place, const QUrl& url, const std::function<void()>& failed)
{
    if (!webPanelAvailable())
        return false;
    engineStarted = true;
    keepingActivation(*place.window(), [&] { new WebPanel(place, url, failed); });
    return true;
}

bool webEngineStarted() { return engineStarted; }

} // namespace vz::web
