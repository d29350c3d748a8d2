#pragma once
// A company's cash book in a fresh drive root for the movement tests: the
// shared registers, the company folder EMP01 with LIVCAIXA and its index, the
// session's TEMP set, and another station as a forked process holding a lock.
#include "platform/table/workarea.h"
#include "platform/text/date.h"
#include "registers/register_tables_helper.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>

namespace vz::entries::test {

struct Entry {
    std::string date; // "yyyymmdd", blank for the empty date
    std::string type;
    std::int64_t cents = 0;
    std::string codihis;
    std::string codicon;
    std::string histor1;
    std::string histor2;
};

class CompanyBook : public registers::test::SharedRegisters {
public:
    CompanyBook();

    static std::filesystem::path bookPath();
    // Appends entries to LIVCAIXA (closed afterwards); record numbers follow the order given.
    static void addEntries(const std::vector<Entry>& entries);
    // The entry of a record number as stored, read through a fresh open.
    static Entry stored(std::uint32_t recno);
    static std::uint32_t recordCount();
};

// A date from its "yyyymmdd" text.
text::Date day(const std::string& dtos);

// Another station: a forked process that opens LIVCAIXA shared and runs
// `hold` on it (a record or file lock), keeping what it took until the object
// dies. holding() tells whether `hold` answered true.
class OtherStation {
public:
    explicit OtherStation(const std::function<bool(table::WorkArea&)>& hold);
    ~OtherStation();
    OtherStation(const OtherStation&) = delete;
    OtherStation& operator=(const OtherStation&) = delete;
    bool holding() const { return holding_; }

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool holding_ = false;
};

} // namespace vz::entries::test
