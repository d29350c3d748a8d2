#include "shell/likebox.h"

#include "platform/os/settings.h"

namespace vz::shell {

QUrl likeboxUrl()
{
    const QByteArray page = QUrl::toPercentEncoding(os::setting(os::Setting::SocialPage).trimmed());
    const QByteArray query = "href=" + page +
                             "&width&height=558&colorscheme=light&show_faces=true&header=false&stream=true"
                             "&show_border=false";
    return QUrl::fromEncoded(os::setting(os::Setting::SocialSite).trimmed().toUtf8() + "/plugins/likebox.php?" +
                             query);
}

} // namespace vz::shell
