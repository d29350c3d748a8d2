#pragma once
// Test seam: a file system (file_system.h) that kills the process before a
// chosen change to a file (a creation, write, truncation, rename or
// removal), so that a test can stop a writer between any two of its changes,
// in a child process.

namespace vz::io {

// After `writes` more changes the process kills itself before the next one;
// negative: no limit, only counting. Puts the budget's file system in use for
// the rest of the process.
void setWriteBudget(long writes);
// Changes made to files since the budget was first set.
long writesDone();

} // namespace vz::io
