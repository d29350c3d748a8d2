#pragma once
// The connection test of the opening dialog's web panel and the error upload.
#include <QString>

namespace vz::shell {

// True when a name look-up of `host` gives at least one address. An empty
// host means the maker's web server (its port, if the setting has one, is
// not part of the name). Waits half a second before and after the look-up
// and once more at the end, handling events all the while.
bool ISCONNECTED(const QString& host = {});

} // namespace vz::shell
