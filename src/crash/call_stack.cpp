#include "crash/call_stack.h"

#include "crash/crash_text.h"

#include <cxxabi.h>
#include <dwarf.h>
#include <elfutils/libdw.h>
#include <elfutils/libdwfl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace vz::crash {

namespace {

struct Session {
    Dwfl* dwfl = nullptr;
    char* debugPath = nullptr;
    Dwfl_Callbacks callbacks{dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo, nullptr, &debugPath};

    explicit Session(pid_t process)
    {
        dwfl = dwfl_begin(&callbacks);
        if (dwfl && (dwfl_linux_proc_report(dwfl, process) != 0 || dwfl_report_end(dwfl, nullptr, nullptr) != 0)) {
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

// The name of an inlined routine, from its debug information: its linker
// name when it has one, else its name qualified by the namespaces and
// classes its definition lies in.
std::string inlinedName(Dwarf_Die* call)
{
    Dwarf_Attribute attribute;
    for (const int name : {DW_AT_linkage_name, DW_AT_MIPS_linkage_name})
        if (const char* linkName = dwarf_formstring(dwarf_attr_integrate(call, name, &attribute)))
            return routineName(demangled(linkName));
    // The definition: through the abstract routine to its declaration.
    Dwarf_Die definition = *call;
    for (int step = 0; step < 4; ++step) {
        Dwarf_Die next;
        if (!(dwarf_attr(&definition, DW_AT_abstract_origin, &attribute) ||
              dwarf_attr(&definition, DW_AT_specification, &attribute)) ||
            !dwarf_formref_die(&attribute, &next))
            break;
        definition = next;
    }
    const char* plain = dwarf_diename(&definition);
    std::string name = plain ? plain : "";
    Dwarf_Die* holders = nullptr;
    const int held = dwarf_getscopes_die(&definition, &holders);
    for (int i = 1; i < held; ++i) {
        const int tag = dwarf_tag(&holders[i]);
        if (tag != DW_TAG_namespace && tag != DW_TAG_class_type && tag != DW_TAG_structure_type &&
            tag != DW_TAG_union_type)
            continue;
        const char* scope = dwarf_diename(&holders[i]);
        name = (scope ? std::string(scope) : std::string("(anonymous namespace)")) + "::" + name;
    }
    std::free(holders);
    return name;
}

int callLine(Dwarf_Die* call)
{
    Dwarf_Attribute attribute;
    Dwarf_Word line = 0;
    return dwarf_formudata(dwarf_attr(call, DW_AT_call_line, &attribute), &line) == 0 ? static_cast<int>(line) : 0;
}

// The levels at one address, innermost first: each routine inlined there,
// with its own line, then the routine the address lies in, each with the
// line of the call into the one before. None without a routine name.
std::vector<std::string> levelsAt(Dwfl* dwfl, Dwarf_Addr address)
{
    Dwfl_Module* module = dwfl ? dwfl_addrmodule(dwfl, address) : nullptr;
    const char* symbol = module ? dwfl_module_addrname(module, address) : nullptr;
    if (!symbol)
        return {};
    int line = 0;
    if (Dwfl_Line* source = dwfl_module_getsrc(module, address))
        dwfl_lineinfo(source, nullptr, &line, nullptr, nullptr, nullptr);
    std::vector<std::string> found;
    Dwarf_Addr bias = 0;
    if (Dwarf_Die* unit = dwfl_module_addrdie(module, address, &bias)) {
        // The innermost routine's scope at the address; past an inlined one
        // this list goes on where its source lies, not where it was called,
        // so the calls are followed through the scopes that hold it.
        Dwarf_Die* scopes = nullptr;
        const int count = dwarf_getscopes(unit, address - bias, &scopes);
        int innermost = 0;
        while (innermost < count && dwarf_tag(&scopes[innermost]) != DW_TAG_inlined_subroutine &&
               dwarf_tag(&scopes[innermost]) != DW_TAG_subprogram)
            ++innermost;
        Dwarf_Die* holders = nullptr;
        const int held = innermost < count ? dwarf_getscopes_die(&scopes[innermost], &holders) : 0;
        for (int i = 0; i < held && dwarf_tag(&holders[i]) != DW_TAG_subprogram; ++i) {
            if (dwarf_tag(&holders[i]) != DW_TAG_inlined_subroutine)
                continue;
            found.push_back(inlinedName(&holders[i]) + "(" + number(line) + ")");
            line = callLine(&holders[i]);
        }
        std::free(holders);
        std::free(scopes);
    }
    found.push_back(routineName(demangled(symbol)) + "(" + number(line) + ")");
    return found;
}

bool inName(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Past "operator" at `at`: the operator's own symbol or words ("()", "<<",
// "new[]", "bool"), which belong to the name.
std::size_t pastOperator(std::string_view text, std::size_t at)
{
    at += std::string_view("operator").size();
    if (text.substr(at, 2) == "()")
        return at + 2;
    if (at < text.size() && text[at] == ' ') {
        ++at;
        while (at < text.size() && (inName(text[at]) || text[at] == ':' || text[at] == '[' || text[at] == ']'))
            ++at;
        return at;
    }
    while (at < text.size() && std::string_view("[]<>=!+-*/%^&|~,").find(text[at]) != std::string_view::npos)
        ++at;
    return at;
}

// Where the bracket group opening at `at` closes, counting every kind of bracket.
std::size_t groupEnd(std::string_view text, std::size_t at)
{
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        if (text.substr(i, 8) == "operator" && (i == 0 || !inName(text[i - 1]))) {
            i = pastOperator(text, i) - 1;
            continue;
        }
        const char c = text[i];
        if (c == '(' || c == '<' || c == '{' || c == '[')
            ++depth;
        else if ((c == ')' || c == '>' || c == '}' || c == ']') && --depth == 0)
            return i + 1;
    }
    return text.size();
}

} // namespace

std::string routineName(const std::string& signature)
{
    const std::string_view text(signature);
    std::string name;
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i, 8) == "operator" && (i == 0 || !inName(text[i - 1]))) {
            const std::size_t end = pastOperator(text, i);
            name.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        const char c = text[i];
        if (c == ' ') {
            // A blank outside brackets ends the return type.
            name.clear();
            ++i;
            continue;
        }
        const bool afterName = !name.empty() && name.back() != ':';
        if (c == '(' && afterName) {
            // The parameter list; a local entity's name goes on after it
            // ("f(int)::{lambda()#1}"), without the enclosing routine's list.
            std::size_t end = groupEnd(text, i);
            for (const std::string_view qualifier : {" const", " volatile", " &&", " &"})
                if (text.substr(end, qualifier.size()) == qualifier)
                    end += qualifier.size();
            if (text.substr(end, 2) != "::")
                return name;
            i = end;
            continue;
        }
        if (c == '(' || c == '<' || c == '{' || c == '[') {
            // Template arguments, "(anonymous namespace)", a lambda's name.
            const std::size_t end = groupEnd(text, i);
            name.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        name += c;
        ++i;
    }
    return name;
}

std::string demangled(const char* name)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                      &std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(name);
}

std::vector<std::string> callStackAt(pid_t process, const std::vector<std::uintptr_t>& addresses)
{
    const Session session(process);
    std::vector<std::string> levels;
    for (const std::uintptr_t address : addresses)
        for (const std::string& text : levelsAt(session.dwfl, address))
            if (static_cast<int>(levels.size()) < kMaxStackLevels)
                levels.push_back(kCallPrefix + text);
    return levels;
}

std::vector<std::string> callStack(const os::RaisedStack& raised)
{
    // Return addresses: the call itself is the byte before each.
    std::vector<std::uintptr_t> addresses;
    for (int i = 0; i < raised.count; ++i)
        addresses.push_back(reinterpret_cast<std::uintptr_t>(raised.frames[static_cast<std::size_t>(i)]) - 1);
    return callStackAt(getpid(), addresses);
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

} // namespace vz::crash
