#pragma once
// The marker files at the current drive's root that keep a machine out of the
// update check and the crash-log upload: "desenv.sys" and "ftp.sys".
namespace vz::site {

// True when either marker file exists.
bool markerFilePresent();

} // namespace vz::site
