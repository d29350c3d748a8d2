#include "platform/table/cdx_sort.h"

#include "platform/table/cdx_page.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cstdint>
#include <cstring>

namespace vz::table {
namespace {

constexpr std::size_t kWordKeyBytes = 16;

// Eight key bytes from `from` as a number that orders like the bytes, so
// most comparisons never touch the strings.
std::uint64_t keyWord(const std::string& key, std::size_t from)
{
    unsigned char bytes[8] = {};
    if (from < key.size())
        std::memcpy(bytes, key.data() + from, std::min<std::size_t>(8, key.size() - from));
    std::uint64_t v = 0;
    for (unsigned char b : bytes)
        v = (v << 8) | b;
    return v;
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
void radixSortByKey(std::vector<SortItem>& items, std::size_t keyLength)
{
    std::vector<std::array<std::size_t, 256>> counts(keyLength);
    for (const auto& item : items)
        for (std::size_t pos = 0; pos < keyLength; ++pos)
            ++counts[pos][byteAt(item, pos)];
    std::vector<SortItem> scratch(items.size());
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

} // namespace

void sortKeys(std::vector<KeyEntry>& keys)
{
    std::vector<SortItem> items(keys.size());
    bool longKeys = false;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        items[i] = {keyWord(keys[i].key, 0), keyWord(keys[i].key, 8), keys[i].recno, static_cast<std::uint32_t>(i)};
        longKeys = longKeys || keys[i].key.size() > kWordKeyBytes;
    }
    const std::size_t keyLength = keys.empty() ? 0 : keys.front().key.size();
    const bool recnosAscending = std::is_sorted(items.begin(), items.end(),
                                                [](const SortItem& a, const SortItem& b) { return a.recno < b.recno; });
    if (!longKeys && recnosAscending)
        radixSortByKey(items, keyLength); // stable: equal keys stay in record order
    else
        std::sort(items.begin(), items.end(), [&](const SortItem& a, const SortItem& b) {
            if (a.lead != b.lead)
                return a.lead < b.lead;
            if (a.lead2 != b.lead2)
                return a.lead2 < b.lead2;
            if (longKeys)
                if (const int c = compareEntry(keys[a.index].key, a.recno, keys[b.index].key, b.recno))
                    return c < 0;
            return a.recno < b.recno;
        });
    if (longKeys) {
        std::vector<KeyEntry> sorted;
        sorted.reserve(keys.size());
        for (const auto& item : items)
            if (sorted.empty() || !(sorted.back() == keys[item.index]))
                sorted.push_back(std::move(keys[item.index]));
        keys = std::move(sorted);
        return;
    }
    // Short keys come back from their words, written over the input in
    // order: no visit to the scattered strings.
    std::size_t out = 0;
    for (std::size_t n = 0; n < items.size(); ++n) {
        const SortItem& item = items[n];
        if (n > 0 && item.lead == items[n - 1].lead && item.lead2 == items[n - 1].lead2 && item.recno == items[n - 1].recno)
            continue;
        std::string& key = keys[out].key;
        key.resize(keyLength);
        for (std::size_t i = 0; i < keyLength; ++i)
            key[i] = static_cast<char>(byteAt(item, i));
        keys[out++].recno = item.recno;
    }
    keys.resize(out);
}

} // namespace vz::table
