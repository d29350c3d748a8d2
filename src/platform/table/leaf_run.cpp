#include "platform/table/leaf_run.h"

#include "platform/table/record_read_ahead.h"

#include <algorithm>
#include <numeric>

namespace vz::table {
namespace {

// Records of a leaf's run that lie at most this many records apart are read
// together, at most this many bytes a read.
constexpr std::uint32_t kRunGapRecords = 8;
constexpr std::size_t kRunReadBytes = 64 * 1024;

} // namespace

void LeafRun::keep(CdxFile& file, int tag, const KeyEntry& at, int direction)
{
    entries_ = file.leafRest(tag, at, direction);
    at_ = 0;
    last_ = at;
    file_ = &file;
    tag_ = tag;
    direction_ = direction;
    planned_ = false;
}

// At the walk's first step into the run: nothing is read here.
void LeafRun::planBlocks()
{
    planned_ = true;
    blocks_.clear();
    blockOf_.assign(entries_.size(), 0);
    const std::size_t length = table_.recordLength();
    std::vector<std::size_t> byRecno(entries_.size());
    std::iota(byRecno.begin(), byRecno.end(), std::size_t(0));
    std::sort(byRecno.begin(), byRecno.end(),
              [&](std::size_t a, std::size_t b) { return entries_[a].recno < entries_[b].recno; });
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < byRecno.size();) {
        const std::uint32_t first = entries_[byRecno[i]].recno;
        std::size_t end = i + 1;
        while (first >= 1 && end < byRecno.size()
               && entries_[byRecno[end]].recno - entries_[byRecno[end - 1]].recno <= kRunGapRecords
               && (entries_[byRecno[end]].recno - first + 1) * length <= kRunReadBytes)
            ++end;
        RecordBlock& block = blocks_.emplace_back();
        block.first = first;
        block.count = entries_[byRecno[end - 1]].recno - first + 1;
        block.at = bytes;
        bytes += block.count * length;
        for (std::size_t k = i; k < end; ++k)
            blockOf_[byRecno[k]] = static_cast<std::uint32_t>(blocks_.size() - 1);
        i = end;
    }
    blockBatch_.assign(blocks_.size(), 0);
    records_.resize(bytes);
}

// Read now unless the batch that read the entry's block is the last one and
// (in shared use) younger than kReadFresh. A record another station rewrites
// after its batch was read (its keys unchanged) shows at the next leaf, at
// the next operation other than a step of this walk, or at a step taken
// after kReadFresh; the walk checks each record against its entry.
std::string_view LeafRun::nextRecord(const KeySpan* span, const std::function<bool(std::uint32_t)>& inFile)
{
    if (!planned_)
        planBlocks();
    const std::size_t i = at_;
    const std::uint32_t b = blockOf_[i];
    const auto now = std::chrono::steady_clock::now();
    if (blockBatch_[b] != batch_ || batch_ == 0 || (shared_ && now - batchAt_ >= kReadFresh)) {
        ++batch_;
        batchAt_ = now;
        wanted_.clear();
        wantedBlock_.clear();
        for (std::size_t k = i; k < entries_.size(); ++k) {
            const KeyEntry& entry = entries_[k];
            if (entry.recno == 0 || (span && span->past(entry, direction_)))
                break;
            const std::uint32_t wanted = blockOf_[k];
            const RecordBlock& block = blocks_[wanted];
            if (blockBatch_[wanted] == batch_ || block.first == 0 || !inFile(block.first + block.count - 1))
                continue;
            blockBatch_[wanted] = batch_;
            wanted_.push_back(block);
            wantedBlock_.push_back(wanted);
        }
        table_.readBlocks(wanted_, records_.data());
        for (std::size_t w = 0; w < wanted_.size(); ++w)
            blocks_[wantedBlock_[w]].got = wanted_[w].got;
    }
    const RecordBlock& block = blocks_[b];
    if (blockBatch_[b] != batch_)
        return {};
    const std::uint32_t r = entries_[i].recno - block.first;
    if (r >= block.got)
        return {};
    const std::size_t length = table_.recordLength();
    return std::string_view(records_).substr(block.at + r * length, length);
}

} // namespace vz::table
