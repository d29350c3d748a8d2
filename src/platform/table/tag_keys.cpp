#include "platform/table/tag_keys.h"

#include "platform/table/parallel_jobs.h"

#include <algorithm>

namespace vz::table {

TagKeys::TagKeys(const DbfFile& table, const std::vector<std::pair<CdxFile*, TagInfo>>& tags,
                 std::uint32_t expectedRecords)
    : recordLength_(table.recordLength())
{
    for (const auto& [file, info] : tags) {
        files_.push_back(file);
        KeyMaker& maker = makers_.emplace_back(table, info.keyExpression);
        maker.setFormat(info.keyType, info.keyLength);
        TagBuild& build = builds_.emplace_back();
        build.info = info;
        build.keys.keyLength = info.keyLength;
        build.keys.bytes.reserve(std::size_t(expectedRecords) * static_cast<std::size_t>(info.keyLength));
        build.keys.recnos.reserve(expectedRecords);
    }
}

void TagKeys::addTo(std::size_t tag, std::uint32_t firstRecno, std::string_view records)
{
    const std::size_t count = records.size() / recordLength_;
    KeyBlock& keys = builds_[tag].keys;
    const auto keyLength = static_cast<std::size_t>(keys.keyLength);
    const std::size_t at = keys.bytes.size();
    keys.bytes.resize(at + count * keyLength);
    char* out = keys.bytes.data() + at;
    for (std::size_t i = 0; i < count; ++i, out += keyLength) {
        makers_[tag].make(records.substr(i * recordLength_, recordLength_), out);
        keys.recnos.push_back(firstRecno + static_cast<std::uint32_t>(i));
    }
}

void TagKeys::addRecords(std::uint32_t firstRecno, std::string_view records)
{
    runInParallel(builds_.size(), [&](std::size_t t) { addTo(t, firstRecno, records); });
}

void TagKeys::addTable(const DbfFile& table, std::uint32_t count)
{
    table.writeGathered(); // the threads then only read the file
    const std::uint32_t chunk = std::max<std::uint32_t>(1, (1u << 20) / static_cast<std::uint32_t>(recordLength_));
    runInParallel(builds_.size(), [&](std::size_t t) {
        std::string buffer(std::size_t(chunk) * recordLength_, '\0');
        for (std::uint32_t first = 1; first <= count; first += chunk) {
            const std::uint32_t got = table.readRecords(first, std::min(chunk, count - first + 1), buffer.data());
            addTo(t, first, std::string_view(buffer).substr(0, std::size_t(got) * recordLength_));
        }
    });
}

void TagKeys::write()
{
    std::vector<CdxFile*> distinct;
    for (CdxFile* file : files_)
        if (std::find(distinct.begin(), distinct.end(), file) == distinct.end())
            distinct.push_back(file);
    for (CdxFile* file : distinct) {
        std::vector<TagBuild> mine;
        for (std::size_t t = 0; t < builds_.size(); ++t)
            if (files_[t] == file)
                mine.push_back(std::move(builds_[t]));
        file->buildTags(std::move(mine));
    }
    builds_.clear();
    files_.clear();
    makers_.clear();
}

} // namespace vz::table
