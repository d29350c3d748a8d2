#pragma once
// What an index speaks in: the key types, a tag's description, one entry, and
// the flat keys of a bulk build. Keys are already encoded (cdx_keys.h).
#include "platform/io/build_memory.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vz::table {

enum class KeyType { Character, Numeric, Date };

struct TagInfo {
    std::string name;          // upper case, at most 10 characters
    std::string keyExpression; // stored as written
    std::string forExpression; // empty: every record
    KeyType keyType = KeyType::Character;
    int keyLength = 0;         // bytes of every key of the tag
    bool descending = false;
};

// One index entry: the encoded key (exactly keyLength bytes) and its record.
struct KeyEntry {
    std::string key;
    std::uint32_t recno = 0;
    bool operator==(const KeyEntry&) const = default;
};

// The keys of one tag laid out flat for a bulk build: key i is bytes
// [i × keyLength, (i + 1) × keyLength) of `bytes`, its record recnos[i].
struct KeyBlock {
    int keyLength = 0;
    io::BuildVector<char> bytes;
    io::BuildVector<std::uint32_t> recnos;

    std::size_t size() const { return recnos.size(); }
    std::string_view key(std::size_t i) const
    {
        const auto length = static_cast<std::size_t>(keyLength);
        return std::string_view(bytes.data() + i * length, length);
    }
    void add(std::string_view key, std::uint32_t recno)
    {
        bytes.insert(bytes.end(), key.begin(), key.end());
        recnos.push_back(recno);
    }
};

// One tag of a bulk build: what it is and its keys (any order).
struct TagBuild {
    TagInfo info;
    KeyBlock keys;
};

} // namespace vz::table
