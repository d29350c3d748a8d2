#pragma once
// The numbered crash logs of the working folder: Err_0001.Log to Err_9999.Log.
// A name is taken by creating the file exclusively, so two processes crashing
// in the same shared folder at once never write into the same log.
#include <cstddef>

namespace vz::crash {

inline constexpr int kCrashLogCount = 9999;
// "Err_0001.Log" and its terminating zero.
inline constexpr std::size_t kCrashLogNameSize = 13;

// Creates the first free log in the working folder and returns its open file
// (write only), its name in `name`; -1 when every name is taken or the folder
// refuses. Calls only open(2): safe inside a signal handler.
int claimCrashLog(char (&name)[kCrashLogNameSize]);

// Writes the whole text to `file`, stopping at the first failed write. Calls
// only write(2).
void writeFully(int file, const char* text, std::size_t size);

// Why the working folder refused a log (the errno of claimCrashLog's
// failure), in the operator's words, UTF-8. No allocation.
const char* folderRefusalReason(int error);
// The working folder's path into `out`, also when the folder was removed
// meanwhile; returns its length (0 when unknown). Calls only readlink(2).
std::size_t workingFolderName(char* out, std::size_t size);

} // namespace vz::crash
