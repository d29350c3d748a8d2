#include "platform/table/record_read_ahead.h"

#include <algorithm>

namespace vz::table {
namespace {

constexpr std::size_t kReadAheadBytes = 64 * 1024;
// A shared move's first read: most moves land on one of the first records
// they read; each further read within the moves that follow it is four
// times larger.
constexpr std::uint32_t kFirstSharedReadAhead = 8;

} // namespace

void ReadAhead::load(std::uint32_t recno, int direction, std::string& record)
{
    const std::uint32_t length = table_.recordLength();
    if (direction != 0) {
        if (recno < first_ || recno >= first_ + count_) {
            const std::uint32_t most = std::max<std::uint32_t>(1, kReadAheadBytes / length);
            const std::uint32_t chunk = !shared_ ? most
                : count_ == 0 ? std::min(most, kFirstSharedReadAhead)
                              : std::min(most, count_ * 4);
            const std::uint32_t first = direction > 0 ? recno : (recno > chunk ? recno - chunk + 1 : 1);
            records_.resize(std::size_t(chunk) * length);
            first_ = first;
            count_ = table_.readRecords(first, chunk, records_.data());
            readAt_ = std::chrono::steady_clock::now();
        }
        if (recno >= first_ && recno < first_ + count_) {
            record.assign(records_, std::size_t(recno - first_) * length, length);
            return;
        }
    }
    table_.readRecord(recno, record);
}

void ReadAhead::dropStale()
{
    if (shared_ && std::chrono::steady_clock::now() - readAt_ >= kReadFresh)
        count_ = 0;
}

} // namespace vz::table
