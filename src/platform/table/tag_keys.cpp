#include "platform/table/tag_keys.h"

#include "platform/io/parallel_jobs.h"
#include "platform/table/table_error.h"

#include <algorithm>
#include <atomic>
#include <thread>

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
    io::runInParallel(builds_.size(), [&](std::size_t t) { addTo(t, firstRecno, records); });
}

void TagKeys::addTable(const DbfFile& table, std::uint32_t count)
{
    table.writeGathered(); // the threads then only read the file
    // Every record gives each tag one key, so each key's place is known: the
    // table is cut into runs of 1 MB dealt out to the cores, and each thread
    // reads its runs once and makes the keys of every tag in place.
    const std::size_t first = builds_.empty() ? 0 : builds_.front().keys.size();
    for (TagBuild& build : builds_) {
        build.keys.bytes.resize((first + count) * static_cast<std::size_t>(build.keys.keyLength));
        build.keys.recnos.resize(first + count);
    }
    const std::uint32_t chunk = std::max<std::uint32_t>(1, (1u << 20) / static_cast<std::uint32_t>(recordLength_));
    const std::size_t chunks = (std::size_t(count) + chunk - 1) / chunk;
    const std::size_t threads = std::max<std::size_t>(1, std::min<std::size_t>(chunks, std::thread::hardware_concurrency()));
    std::atomic<bool> readShort{false};
    io::runInParallel(threads, [&](std::size_t t) {
        std::vector<KeyMaker> makers(makers_); // a key text evaluated keeps state: one copy a thread
        io::BuildVector<char> buffer(std::size_t(chunk) * recordLength_);
        for (std::size_t c = t; c < chunks; c += threads) {
            const auto from = static_cast<std::uint32_t>(1 + c * chunk);
            const std::uint32_t wanted = std::min(chunk, count - from + 1);
            const std::uint32_t got = table.readRecords(from, wanted, buffer.data());
            if (got < wanted)
                readShort = true;
            for (std::size_t tag = 0; tag < builds_.size(); ++tag) {
                KeyBlock& keys = builds_[tag].keys;
                const auto keyLength = static_cast<std::size_t>(keys.keyLength);
                for (std::uint32_t i = 0; i < got; ++i) {
                    const std::size_t at = first + from - 1 + i;
                    makers[tag].make(std::string_view(buffer.data() + std::size_t(i) * recordLength_, recordLength_),
                                     keys.bytes.data() + at * keyLength);
                    keys.recnos[at] = from + i;
                }
            }
        }
    });
    // The count is the file's, and an open table never shrinks: a run read
    // short is a failed read, and an index without its records would pass
    // for sound.
    if (readShort)
        throw TableError(TableError::Kind::Corrupt,
                         table.path().string() + ": the file is shorter than its contents say", table.path());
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
