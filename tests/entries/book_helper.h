#pragma once
// A company's cash book in a fresh drive root for the movement tests: the
// shared registers, the company folder EMP01 with LIVCAIXA and its index, and
// the session's TEMP set.
#include "platform/table/workarea.h"
#include "platform/text/date.h"
#include "support/shared_registers.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <string>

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

} // namespace vz::entries::test
