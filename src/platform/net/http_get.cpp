#include "platform/net/http_get.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace vz::net {

HttpResult httpGet(const QUrl& url, std::chrono::milliseconds timeout)
{
    if (!url.isValid() || url.host().isEmpty())
        return {false, {}, QStringLiteral("endereço inválido: %1").arg(url.toString())};

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(static_cast<int>(timeout.count()));
    std::unique_ptr<QNetworkReply> reply(manager.get(request));

    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Transfer time-out only counts silence; this one bounds the whole wait.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeout);
    if (!reply->isFinished())
        loop.exec();

    if (!reply->isFinished()) {
        reply->abort();
        return {false, {}, QStringLiteral("tempo esgotado: %1").arg(url.toString())};
    }
    if (reply->error() != QNetworkReply::NoError)
        return {false, {}, reply->errorString()};
    return {true, QString::fromUtf8(reply->readAll()), {}};
}

} // namespace vz::net
