// A stack level's routine name from the demangled signature: the return type,
// the parameter list and what follows it go; templates, operators, local
// entities and anonymous namespaces keep their whole names.
#include "crash/call_stack.h"

#include <gtest/gtest.h>

namespace vz::crash {
namespace {

// Each case pairs a demangled signature with the name expected. The cases cover a return type
// before the name, a function-pointer template argument whose parentheses are not the parameter
// list, the operators "()", "<<", "->", conversion, new and delete[], a "[clone .cold]" suffix
// that goes, an "[abi:cxx11]" tag that stays, and a bare symbol with no parameter list, which
// comes back unchanged.
TEST(CallStack, RoutineNameFromItsSignature)
{
    struct Case {
        const char* signature;
        const char* expected;
    };
    const Case cases[] = {
        {"vz::table::use(std::filesystem::__cxx11::path const&, std::__cxx11::basic_string<char, "
         "std::char_traits<char>, std::allocator<char> > const&, vz::table::OpenMode)",
         "vz::table::use"},
        {"vz::table::WorkArea* vz::table::open<int>(int)", "vz::table::open<int>"},
        {"std::unique_ptr<vz::X, std::default_delete<vz::X> > vz::make<vz::X>()", "vz::make<vz::X>"},
        {"void vz::call<void (*)(int)>(void (*)(int))", "vz::call<void (*)(int)>"},
        {"(anonymous namespace)::dereferenceNull()", "(anonymous namespace)::dereferenceNull"},
        {"vz::shell::runFeature(std::basic_string_view<char, std::char_traits<char> >, QString const&)::"
         "{lambda()#1}::operator()() const",
         "vz::shell::runFeature::{lambda()#1}::operator()"},
        {"std::vector<int, std::allocator<int> >::push_back(int const&)",
         "std::vector<int, std::allocator<int> >::push_back"},
        {"vz::Money::operator<<(int)", "vz::Money::operator<<"},
        {"vz::Money::operator->() const", "vz::Money::operator->"},
        {"vz::Money::operator bool() const", "vz::Money::operator bool"},
        {"operator new(unsigned long)", "operator new"},
        {"operator delete[](void*)", "operator delete[]"},
        {"vz::shell::MAIN() [clone .cold]", "vz::shell::MAIN"},
        {"vz::text::name[abi:cxx11](int)", "vz::text::name[abi:cxx11]"},
        {"__libc_start_call_main", "__libc_start_call_main"},
    };
    // Streaming the signature into the expectation names the failing case, since every case runs
    // in this one test.
    for (const Case& c : cases)
        EXPECT_EQ(routineName(c.signature), c.expected) << c.signature;
}

} // namespace
} // namespace vz::crash
