#include "platform/table/cdx_sort.h"

#include "platform/table/cdx_page.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <array>
#include <utility>
#include <cstdint>
#include <cstring>
#include <functional>

namespace vz::table {
namespace {

constexpr std::size_t kWordKeyBytes = 16;

// Eight key bytes from `from` as a number that orders like the bytes, so
// most comparisons never touch the strings.
std::uint64_t keyWord(std::string_view key, std::size_t from)
{
    unsigned char bytes[8] = {};
    if (from < key.size())
        std::memcpy(bytes, key.data() + from, std::min<std::size_t>(8, key.size() - from));
    std::uint64_t v;
    std::memcpy(&v, bytes, 8);
    return std::endian::native == std::endian::little ? __builtin_bswap64(v) : v;
}

struct SortItem {
    std::uint64_t lead, lead2;
    std::uint32_t recno;
    std::uint32_t index;
};

unsigned byteAt(const SortItem& item, std::size_t pos)
{
    return static_cast<unsigned>(((pos < 8 ? item.lead : item.lead2) >> (8 * (7 - pos % 8))) & 0xFF);
}

// Least significant byte first; positions where every key has the same byte
// are skipped. One counting pass serves every position.
void radixSortByKey(io::BuildVector<SortItem>& items, std::size_t keyLength)
{
    std::vector<std::array<std::size_t, 256>> counts(keyLength);
    for (const auto& item : items)
        for (std::size_t pos = 0; pos < keyLength; ++pos)
            ++counts[pos][byteAt(item, pos)];
    io::BuildVector<SortItem> scratch(items.size());
    for (std::size_t pos = keyLength; pos-- > 0;) {
        auto& start = counts[pos];
        if (std::find(start.begin(), start.end(), items.size()) != start.end())
            continue;
        std::size_t sum = 0;
        for (auto& c : start)
            sum += std::exchange(c, sum);
        for (const auto& item : items)
            scratch[start[byteAt(item, pos)]++] = item;
        items.swap(scratch);
    }
}

// Keys of few distinct values (dates, codes, kinds) whose records come in
// strictly ascending order: every key gets the rank of its value among the
// distinct ones, then one stable counting pass writes the sorted block
// straight from the keys. False (keys untouched) when they have too many
// values.
bool sortByDistinctKeys(KeyBlock& keys)
{
    constexpr std::size_t kMaxDistinct = 1 << 15;
    constexpr std::size_t kSlots = kMaxDistinct * 4;
    struct Slot {
        std::uint64_t lead = 0, lead2 = 0;
        std::uint32_t id = 0; // 0: empty, else distinct index + 1
    };
    struct Distinct {
        std::uint64_t lead, lead2;
    };
    const std::size_t count = keys.size();
    const auto keyLength = static_cast<std::size_t>(keys.keyLength);
    std::vector<Slot> slots(kSlots);
    io::BuildVector<std::uint32_t> ids(count);
    std::vector<Distinct> distinct;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view key = keys.key(i);
        const std::uint64_t lead = keyWord(key, 0), lead2 = keyWord(key, 8);
        const std::uint64_t h = (lead ^ (lead2 * 0x9E3779B97F4A7C15ULL)) * 0xFF51AFD7ED558CCDULL;
        std::size_t at = static_cast<std::size_t>(h >> 40) & (kSlots - 1);
        while (slots[at].id != 0 && (slots[at].lead != lead || slots[at].lead2 != lead2))
            at = (at + 1) & (kSlots - 1);
        if (slots[at].id == 0) {
            if (distinct.size() == kMaxDistinct)
                return false;
            distinct.push_back({lead, lead2});
            slots[at] = {lead, lead2, static_cast<std::uint32_t>(distinct.size())};
        }
        ids[i] = slots[at].id - 1;
    }
    std::vector<std::uint32_t> order(distinct.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const Distinct& x = distinct[a];
        const Distinct& y = distinct[b];
        return x.lead != y.lead ? x.lead < y.lead : x.lead2 < y.lead2;
    });
    // Where the keys of each distinct value go next in the sorted block.
    std::vector<std::size_t> counts(distinct.size(), 0);
    for (std::size_t i = 0; i < count; ++i)
        ++counts[ids[i]];
    std::vector<std::size_t> next(distinct.size());
    std::size_t at = 0;
    for (const std::uint32_t d : order) {
        next[d] = at;
        at += counts[d];
    }
    KeyBlock sorted;
    sorted.keyLength = keys.keyLength;
    sorted.bytes.resize(count * keyLength);
    sorted.recnos.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t to = next[ids[i]]++;
        std::memcpy(sorted.bytes.data() + to * keyLength, keys.bytes.data() + i * keyLength, keyLength);
        sorted.recnos[to] = keys.recnos[i];
    }
    keys = std::move(sorted);
    return true;
}

} // namespace

void sortKeys(KeyBlock& keys)
{
    const std::size_t count = keys.size();
    const auto keyLength = static_cast<std::size_t>(keys.keyLength);
    const bool longKeys = keyLength > kWordKeyBytes;
    // Strictly ascending records: no entry can repeat, and equal keys stay in
    // record order through the stable passes below.
    const bool recnosStrictlyAscending
        = std::adjacent_find(keys.recnos.begin(), keys.recnos.end(), std::greater_equal<>()) == keys.recnos.end();
    if (!longKeys && recnosStrictlyAscending && sortByDistinctKeys(keys))
        return;
    io::BuildVector<SortItem> items(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view key = keys.key(i);
        items[i] = {keyWord(key, 0), keyWord(key, 8), keys.recnos[i], static_cast<std::uint32_t>(i)};
    }
    const bool recnosAscending = std::is_sorted(keys.recnos.begin(), keys.recnos.end());
    if (!longKeys && recnosAscending) {
        // Stable: equal keys stay in record order.
        radixSortByKey(items, keyLength);
    }
    else {
        std::sort(items.begin(), items.end(), [&](const SortItem& a, const SortItem& b) {
            if (a.lead != b.lead)
                return a.lead < b.lead;
            if (a.lead2 != b.lead2)
                return a.lead2 < b.lead2;
            if (longKeys)
                if (const int c = compareEntry(keys.key(a.index), a.recno, keys.key(b.index), b.recno))
                    return c < 0;
            return a.recno < b.recno;
        });
    }
    KeyBlock sorted;
    sorted.keyLength = keys.keyLength;
    sorted.bytes.resize(count * keyLength);
    sorted.recnos.reserve(count);
    char* out = sorted.bytes.data();
    for (std::size_t n = 0; n < count; ++n) {
        const SortItem& item = items[n];
        if (n > 0 && item.recno == items[n - 1].recno && item.lead == items[n - 1].lead
            && item.lead2 == items[n - 1].lead2 && (!longKeys || keys.key(item.index) == keys.key(items[n - 1].index)))
            continue;
        if (longKeys) {
            std::memcpy(out, keys.key(item.index).data(), keyLength);
        } else {
            // Short keys come back from their words: no visit to the scattered input.
            for (std::size_t i = 0; i < keyLength; ++i)
                out[i] = static_cast<char>(byteAt(item, i));
        }
        out += keyLength;
        sorted.recnos.push_back(item.recno);
    }
    sorted.bytes.resize(sorted.recnos.size() * keyLength);
    keys = std::move(sorted);
}

} // namespace vz::table
