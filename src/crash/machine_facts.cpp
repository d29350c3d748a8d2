/*
 * Gathers the machine and process facts for the crash report from /proc, sysconf, getrlimit and
 * uname. machineFacts reads the fixed ones once, on its first call, and keeps them for the run;
 * openFileLimit, runningPrograms and memoryUse read afresh on each call. Reads that fail leave
 * zero or empty values.
 */
#include "crash/machine_facts.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace vz::crash {

namespace {

namespace fs = std::filesystem;

// The value of the first "key: value" line of a /proc text file whose key is `key`.
std::string procValue(const char* file, const std::string& key)
{
    std::ifstream in(file);
    std::string text;
    while (std::getline(in, text)) {
        const std::size_t colon = text.find(':');
        if (colon == std::string::npos)
            continue;
        std::string name = text.substr(0, colon);
        // Blanks before the colon are trimmed so padded keys such as "model name" in /proc/cpuinfo
        // still match.
        name.erase(name.find_last_not_of(" \t") + 1);
        if (name != key)
            continue;
        const std::size_t start = text.find_first_not_of(" \t", colon + 1);
        return start == std::string::npos ? std::string() : text.substr(start);
    }
    return {};
}

// "1234 kB" → bytes.
long long kilobytes(const std::string& value)
{
    try {
        // stoll stops at the first non-digit, so "1234 kB" gives 1234 * 1024 = 1263616; text
        // without a leading number gives 0.
        return value.empty() ? 0 : std::stoll(value) * 1024;
    } catch (const std::exception&) {
        return 0;
    }
}

MachineFacts readFacts()
{
    MachineFacts facts;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    facts.programPath = program.string();
    const auto size = fs::file_size(program, error);
    // A failed read_symlink leaves the path empty, and the size of that empty path then reads as
    // 0.
    facts.programSize = error ? 0 : static_cast<long long>(size);
    facts.processorName = procValue("/proc/cpuinfo", "model name");
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    facts.physicalMemory = pages > 0 && pageSize > 0 ? static_cast<long long>(pages) * pageSize : 0;
    utsname names{};
    if (uname(&names) == 0)
        std::sscanf(names.release, "%d.%d.%d", &facts.kernel.major, &facts.kernel.minor, &facts.kernel.patch);
    return facts;
}

} // namespace

const MachineFacts& machineFacts()
{
    // C++ initialises this local static once, even under concurrent first calls; later calls
    // return the kept facts.
    static const MachineFacts facts = readFacts();
    return facts;
}

long long openFileLimit()
{
    rlimit limit{};
    // A failed query or an unlimited limit reports 0.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 0;
    return static_cast<long long>(limit.rlim_cur);
}

std::vector<std::string> runningPrograms()
{
    std::set<fs::path> seen;
    std::vector<std::string> programs;
    std::error_code error;
    const uid_t user = getuid();
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename().string();
        // Only the numeric entries of /proc are processes.
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code missing;
        // Another user's processes do not let their program file be read.
        const fs::path program = fs::read_symlink(entry.path() / "exe", missing);
        // Processes of a program already listed are skipped, so each program file appears once.
        if (missing || !seen.insert(program).second)
            continue;
        // The Uid value must begin with this user's id as text; other processes are left out.
        if (procValue((entry.path() / "status").c_str(), "Uid").find(std::to_string(user)) != 0)
            continue;
        std::string name;
        std::getline(std::ifstream(entry.path() / "comm"), name);
        programs.push_back(name + ", " + program.filename().string());
    }
    // Lines read "comm, file name" and are sorted, giving a stable order.
    std::sort(programs.begin(), programs.end());
    return programs;
}

MemoryUse memoryUse()
{
    // VmRSS is the current resident size and VmHWM its peak, both given in kB.
    return {kilobytes(procValue("/proc/self/status", "VmRSS")), kilobytes(procValue("/proc/self/status", "VmHWM"))};
}

} // namespace vz::crash
