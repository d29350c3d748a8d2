#pragma once
// The name of each case of a parameterized suite, taken from the `name` field
// of its case table, so that the test list and ctest name the case instead of
// numbering it: INSTANTIATE_TEST_SUITE_P(Cases, Suite, Values(...), test::CaseName()).
#include <gtest/gtest.h>

#include <string>

namespace vz::test {

struct CaseName {
    // A test name holds ASCII letters, digits and '_' only: anything else becomes '_'.
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        std::string name(info.param.name);
        for (char& c : name)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
                c = '_';
        return name;
    }
};

} // namespace vz::test
