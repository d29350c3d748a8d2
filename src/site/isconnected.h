#pragma once
// The connection tests: of the opening dialog's web panel and the error
// upload, and the plain "are we online" of the update check and the chat.
#include <QString>

namespace vz::site {

// True when a name look-up of `host` gives at least one address. An empty
// host means the maker's web server (its port, if the setting has one, is
// not part of the name). Waits half a second before and after the look-up
// and once more at the end, handling events all the while.
bool ISCONNECTED(const QString& host = {});

// True when the public test host (a setting) resolves, within five seconds.
bool ISINTERNET();

} // namespace vz::site
