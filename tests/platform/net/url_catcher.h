#pragma once
// Takes the place of the desktop's browser for http:// addresses while it
// lives, and keeps what it was asked to open.
#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

namespace vz::test {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher() { QDesktopServices::setUrlHandler("http", this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler("http"); }

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace vz::test
