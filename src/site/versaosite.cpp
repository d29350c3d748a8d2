#include "site/versaosite.h"

#include "platform/net/http_get.h"
#include "site/strextract.h"
#include "site/web_server.h"

#include <chrono>

namespace vz::site {

namespace {
// The start-up waits for the answer; a slow or silent server must not hold it.
constexpr std::chrono::seconds kVersionRequestTimeout{10};
} // namespace

std::optional<QString> VERSAOSITE()
{
    const vz::net::HttpResult reply = vz::net::httpGet(webServerUrl(QStringLiteral("/atualiza.xml")), kVersionRequestTimeout);
    if (!reply.ok)
        return std::nullopt;
    return STREXTRACT(reply.text, QStringLiteral("liv=\""), QStringLiteral("\" reg="));
}

} // namespace vz::site
