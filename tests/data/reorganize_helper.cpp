/*
 * Builds the starting book for the stopped-reorganize tests and lists any scratch files a stopped
 * pack or tag build leaves in the company folder.
 */
#include "reorganize_helper.h"

#include "platform/io/file_handle.h"
#include "platform/table/engine.h"

namespace vz::data::test {

const std::vector<std::string>& ReorganizeTest::liveNames()
{
    // Record 2 (S1) is deleted by prepare(), so these three names are the live entries.
    static const std::vector<std::string> names = {"E1", "E2", "S2"};
    return names;
}

void ReorganizeTest::prepare()
{
    table::closeAll();
    std::filesystem::remove_all(companyFolder());
    makeBook({entry("20240110", "E", "100.00", "E1"), entry("20240105", "S", "30.50", "S1"),
              entry("20240120", "E", "7.25", "E2"), entry("20240301", "S", "500.00", "S2")});
    table::WorkArea* area = table::use(bookFile(), "B", table::OpenMode::Exclusive);
    // Record 2 is S1. Deleting it under an exclusive open gives the pack one record to remove.
    area->goTo(2);
    area->deleteRecord();
    table::closeAll();
}

std::vector<std::string> ReorganizeTest::scratchLeft() const
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(companyFolder()))
        if (io::scratchOf(entry.path().filename().string()))
            found.push_back(entry.path().filename().string());
    return found;
}

} // namespace vz::data::test
