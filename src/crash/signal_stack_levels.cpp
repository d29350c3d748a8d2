#include "crash/signal_stack_levels.h"

#include "crash/call_stack.h"
#include "crash/crash_log_file.h"
#include "crash/crash_text.h"
#include "crash/machine_facts.h"

#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace vz::crash {

namespace {

// Set in the environment of the new process: the crashed process and the addresses.
constexpr char kRequest[] = "VZ_STACK_LEVELS_OF";
// How long the handler waits for the named levels.
constexpr int kAnswerMilliseconds = 5000;

// The program and its libraries, to place an address in its file.
struct Module {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::uintptr_t loadBias = 0; // what addr2line wants subtracted
    std::string name;
};

struct Prepared {
    std::vector<Module> modules;
    // The request: its name, "=", the process, then " 0x…" per level.
    std::vector<char> request = std::vector<char>(sizeof kRequest + 24 + kMaxStackLevels * 20);
    // The answer: up to kMaxStackLevels lines.
    std::vector<char> answer = std::vector<char>(kMaxStackLevels * 1024);
};

Prepared* prepared = nullptr;

int addModule(dl_phdr_info* info, std::size_t, void* data)
{
    auto& modules = *static_cast<std::vector<Module>*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || !(header.p_flags & PF_X))
            continue;
        const std::string path = info->dlpi_name && *info->dlpi_name ? info->dlpi_name : machineFacts().programPath;
        const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
        modules.push_back({start, start + header.p_memsz, info->dlpi_addr, path.substr(path.find_last_of('/') + 1)});
    }
    return 0;
}

// "0x1a2b" into out; returns its length.
std::size_t formatHex(char* out, std::uintptr_t value)
{
    char digits[2 * sizeof value];
    std::size_t count = 0;
    do {
        digits[count++] = "0123456789abcdef"[value % 16];
        value /= 16;
    } while (value != 0);
    out[0] = '0';
    out[1] = 'x';
    for (std::size_t i = 0; i < count; ++i)
        out[2 + i] = digits[count - 1 - i];
    return count + 2;
}

// One level as "   CHAMADA DE file+0x...(0)".
void writeOffsetLevel(int file, std::uintptr_t address)
{
    const std::string_view prefix(kCallPrefix);
    writeFully(file, prefix.data(), prefix.size());
    std::uintptr_t shown = address;
    for (const Module& module : prepared->modules)
        if (address >= module.start && address < module.end) {
            writeFully(file, module.name.data(), module.name.size());
            writeFully(file, "+", 1);
            shown = address - module.loadBias;
            break;
        }
    char hex[2 + 2 * sizeof address];
    writeFully(file, hex, formatHex(hex, shown));
    writeFully(file, "(0)\r\n", 5);
}

// The address inside the instruction of each level.
std::uintptr_t levelAddress(void* const* frames, int i)
{
    const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
    return i == 0 ? address : address - 1;
}

// Starts the program's file again to name the levels; returns what it
// answered in time (0 bytes when it could not).
std::size_t namedLevels(void* const* frames, int count)
{
    char* request = prepared->request.data();
    std::size_t at = 0;
    for (const char c : kRequest)
        if (c)
            request[at++] = c;
    request[at++] = '=';
    at += formatNumber(request + at, getpid());
    for (int i = 0; i < count && i < kMaxStackLevels; ++i) {
        request[at++] = ' ';
        at += formatHex(request + at, levelAddress(frames, i));
    }
    request[at] = '\0';

    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0)
        return 0;
    const pid_t namer = _Fork();
    if (namer == 0) {
        dup2(channel[1], STDOUT_FILENO);
        char program[] = "vazezar";
        char* arguments[] = {program, nullptr};
        char* environment[] = {request, nullptr};
        execve("/proc/self/exe", arguments, environment);
        _exit(127);
    }
    close(channel[1]);
    std::size_t got = 0;
    if (namer > 0) {
        pollfd waiting{channel[0], POLLIN, 0};
        while (got < prepared->answer.size() && poll(&waiting, 1, kAnswerMilliseconds) > 0) {
            const ssize_t part = read(channel[0], prepared->answer.data() + got, prepared->answer.size() - got);
            if (part <= 0)
                break;
            got += static_cast<std::size_t>(part);
        }
        kill(namer, SIGKILL);
        waitpid(namer, nullptr, 0);
    }
    close(channel[0]);
    return got;
}

// In the new process, before anything else of the program runs: names the
// levels of the crashed process on standard output and ends.
[[gnu::constructor]] void answerLevelRequest()
{
    const char* request = std::getenv(kRequest);
    if (!request)
        return;
    char* rest = nullptr;
    const auto crashed = static_cast<pid_t>(std::strtol(request, &rest, 10));
    std::vector<std::uintptr_t> addresses;
    for (char* next = rest; *rest; rest = next) {
        const std::uintptr_t address = std::strtoull(rest, &next, 16);
        if (next == rest)
            break;
        addresses.push_back(address);
    }
    std::string lines;
    for (const std::string& level : callStackAt(crashed, addresses))
        lines += level + kCrashLineEnd;
    writeFully(STDOUT_FILENO, lines.data(), lines.size());
    _exit(0);
}

} // namespace

void prepareSignalStackLevels()
{
    prepared = new Prepared;
    dl_iterate_phdr(addModule, &prepared->modules);
}

void writeSignalStackLevels(int file, void* const* frames, int count)
{
    const std::size_t got = namedLevels(frames, count);
    if (got > 0) {
        writeFully(file, prepared->answer.data(), got);
        return;
    }
    for (int i = 0; i < count && i < kMaxStackLevels; ++i)
        writeOffsetLevel(file, levelAddress(frames, i));
}

} // namespace vz::crash
