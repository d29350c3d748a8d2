#pragma once
// What the crash log tells of the program and the machine, read from Linux:
// the program file, /proc/cpuinfo, the physical memory, the kernel release,
// the user's running programs and the process's memory use.
#include <string>
#include <vector>

namespace vz::crash {

struct KernelVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
};

// Facts that hold for the whole run; read once.
struct MachineFacts {
    std::string programPath;
    long long programSize = 0;
    std::string processorName;
    long long physicalMemory = 0; // bytes
    KernelVersion kernel;
};
const MachineFacts& machineFacts();

// The soft limit of open files (0 when unknown). A single system call.
long long openFileLimit();

// The user's running programs, one per program file: "name, file", sorted.
// Only names: a command line may hold a password.
std::vector<std::string> runningPrograms();

// The process's memory in use and its highest use, in bytes (0 when unknown).
struct MemoryUse {
    long long current = 0;
    long long highest = 0;
};
MemoryUse memoryUse();

} // namespace vz::crash
