#pragma once
// The address the opening dialog's web panel shows: the social network's page
// plug-in for the maker's page.
#include <QUrl>

namespace vz::shell {

// The network (a setting) + "/plugins/likebox.php" with the plug-in's query:
// href (the maker's page, a setting, percent-encoded), width without a value,
// height=558, colorscheme=light, show_faces=true, header=false, stream=true
// and show_border=false, in that order.
QUrl likeboxUrl();

} // namespace vz::shell
