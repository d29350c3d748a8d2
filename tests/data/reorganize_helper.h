#pragma once
// "Reorganizar" (the pack and the tag builds of the book) stopped or failing
// midway: the book it starts from and what it may leave in the folder.
#include "period_helper.h"

#include <string>
#include <vector>

namespace vz::data::test {

class ReorganizeTest : public PeriodTest {
protected:
    // The live entries of the book prepare() makes.
    static const std::vector<std::string>& liveNames();
    // The book with a deleted entry for the pack to remove.
    void prepare();
    // The scratch files of a pack or tag build left in the company's folder.
    std::vector<std::string> scratchLeft() const;
};

} // namespace vz::data::test
