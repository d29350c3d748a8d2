#pragma once
// The numbered crash logs of the working folder: Err_0001.Log to Err_9999.Log.
// A name is taken by creating the file exclusively, so two processes crashing
// in the same shared folder at once never write into the same log.
#include <cstddef>

namespace vz::shell {

inline constexpr int kCrashLogCount = 9999;
// "Err_0001.Log" and its terminating zero.
inline constexpr std::size_t kCrashLogNameSize = 13;

// Creates the first free log in the working folder and returns its open file
// (write only), its name in `name`; -1 when every name is taken or the folder
// refuses. Calls only open(2): safe inside a signal handler.
int claimCrashLog(char (&name)[kCrashLogNameSize]);

} // namespace vz::shell
