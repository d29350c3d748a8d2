#pragma once
// The keys of several tags gathered in one pass over a table's records, then
// written as whole tags, one write bracket per index file.
#include "platform/table/cdx_file.h"
#include "platform/table/dbf_file.h"
#include "platform/table/key_maker.h"

#include <string_view>
#include <utility>
#include <vector>

namespace vz::table {

class TagKeys {
public:
    // The tags to build (key type and length set) and the files they go to.
    // Throws ExpressionError for a key text that does not parse.
    TagKeys(const DbfFile& table, const std::vector<std::pair<CdxFile*, TagInfo>>& tags, std::uint32_t expectedRecords);

    // Adds the keys of consecutive records (whole records, the first numbered
    // firstRecno), one tag a thread.
    void addRecords(std::uint32_t firstRecno, std::string_view records);
    // Adds the keys of records 1 .. count of the table, the table read in
    // runs spread over the cores. TableError when the file gives fewer.
    void addTable(const DbfFile& table, std::uint32_t count);
    // Builds the tags from the keys added; the keys are gone afterwards.
    void write();

private:
    void addTo(std::size_t tag, std::uint32_t firstRecno, std::string_view records);

    std::size_t recordLength_;
    std::vector<CdxFile*> files_;
    std::vector<KeyMaker> makers_;
    std::vector<TagBuild> builds_;
};

} // namespace vz::table
