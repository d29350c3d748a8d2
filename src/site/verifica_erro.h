#pragma once
// The crash-log upload: packs the working folder's crash logs into an archive
// and sends it, with a one-off file of machine data, to the maker's FTP server
// named by the settings. Nothing in the program calls it.
namespace vz::site {

// False when skipped: a marker file at the drive's root, nothing to send, or
// the server or password setting unset (said in "putftp.txt"). Otherwise
// true, whether or not the machine is online and the sending went well. The
// crash logs are erased only after the server took the whole archive; the
// archive always goes. The machine-data file stays once made, sent or not,
// so it goes once.
bool VERIFICA_ERRO();

} // namespace vz::site
