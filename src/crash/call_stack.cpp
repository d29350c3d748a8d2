#include "crash/call_stack.h"

#include "crash/crash_text.h"

#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace vz::shell {

namespace {

struct Session {
    Dwfl* dwfl = nullptr;
    char* debugPath = nullptr;
    Dwfl_Callbacks callbacks{dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo, nullptr, &debugPath};

    Session()
    {
        dwfl = dwfl_begin(&callbacks);
        if (dwfl && (dwfl_linux_proc_report(dwfl, getpid()) != 0 || dwfl_report_end(dwfl, nullptr, nullptr) != 0)) {
            dwfl_end(dwfl);
            dwfl = nullptr;
        }
    }
    ~Session()
    {
        if (dwfl)
            dwfl_end(dwfl);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

// The routine's name without its parameter list: the first "(" outside
// template arguments, lambda names and an operator's own name.
std::string withoutParameters(const std::string& routine)
{
    constexpr std::string_view kOperator = "operator";
    int depth = 0;
    for (std::size_t i = 0; i < routine.size(); ++i) {
        if (routine.compare(i, kOperator.size(), kOperator) == 0) {
            // "operator()", "operator<<": the symbol belongs to the name.
            i += kOperator.size();
            if (routine.compare(i, 2, "()") == 0)
                i += 2;
            else
                while (i < routine.size() && std::string_view("[]<>=!+-*/%^&|~,").find(routine[i]) != std::string_view::npos)
                    ++i;
            if (i < routine.size() && routine[i] == '(')
                return routine.substr(0, i);
            --i;
            continue;
        }
        const char c = routine[i];
        if (c == '<' || c == '{')
            ++depth;
        else if ((c == '>' || c == '}') && depth > 0)
            --depth;
        else if (c == '(' && depth == 0)
            return routine.substr(0, i);
    }
    return routine;
}

// "name(line)", or empty for a level without a routine name.
std::string level(Dwfl* dwfl, Dwarf_Addr address)
{
    Dwfl_Module* module = dwfl ? dwfl_addrmodule(dwfl, address) : nullptr;
    const char* name = module ? dwfl_module_addrname(module, address) : nullptr;
    if (!name)
        return {};
    int line = 0;
    if (Dwfl_Line* source = dwfl_module_getsrc(module, address))
        dwfl_lineinfo(source, nullptr, &line, nullptr, nullptr, nullptr);
    return withoutParameters(demangled(name)) + "(" + number(line) + ")";
}

} // namespace

std::string demangled(const char* name)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                      &std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(name);
}

std::vector<std::string> callStack(const os::RaisedStack& raised)
{
    const Session session;
    std::vector<std::string> levels;
    for (int i = 0; i < raised.count && static_cast<int>(levels.size()) < kMaxStackLevels; ++i) {
        // A return address: the call itself is the byte before it.
        const auto address = reinterpret_cast<Dwarf_Addr>(raised.frames[static_cast<std::size_t>(i)]) - 1;
        std::string text = level(session.dwfl, address);
        if (!text.empty())
            levels.push_back(kCallPrefix + text);
    }
    return levels;
}

std::vector<std::string> callStack(int skip)
{
    // The first level captureStack keeps is this routine's: one more left out.
    os::RaisedStack stack = os::captureStack();
    const int leftOut = std::min(skip + 1, stack.count);
    std::copy(stack.frames.begin() + leftOut, stack.frames.begin() + stack.count, stack.frames.begin());
    stack.count -= leftOut;
    return callStack(stack);
}

} // namespace vz::shell
