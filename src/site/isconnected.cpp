#include "site/isconnected.h"

#include "platform/gui/events.h"
#include "platform/net/name_lookup.h"
#include "platform/os/settings.h"
#include "site/web_server.h"

#include <chrono>

namespace vz::site {

namespace {
constexpr std::chrono::seconds kLookupTimeout{5};
constexpr double kPauseSeconds = 0.5;
} // namespace

bool ISCONNECTED(const QString& host)
{
    const QString name = host.trimmed().isEmpty() ? webServerUrl(QStringLiteral("/")).host() : host.trimmed();
    vz::gui::SYSWAIT(kPauseSeconds);
    const bool found = vz::net::hostResolves(name, kLookupTimeout);
    vz::gui::SYSWAIT(kPauseSeconds);
    vz::gui::SYSWAIT(kPauseSeconds);
    return found;
}

bool ISINTERNET()
{
    return vz::net::hostResolves(vz::os::setting(vz::os::Setting::PublicTestHost), kLookupTimeout);
}

} // namespace vz::site
