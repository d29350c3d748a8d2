#pragma once
// Integers stored in file bytes: little-endian in the DBF header, the CDX
// headers and page headers; big-endian in the FPT file, the CDX change counter,
// interior index entries and numeric keys. `bytes` is the width on disk.
#include <cstdint>

namespace vz::table {

template <class T = std::uint32_t>
T readLittleEndian(const void* at, int bytes)
{
    const auto* p = static_cast<const unsigned char*>(at);
    T value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = static_cast<T>((value << 8) | p[i]);
    return value;
}

template <class T = std::uint32_t>
T readBigEndian(const void* at, int bytes)
{
    const auto* p = static_cast<const unsigned char*>(at);
    T value = 0;
    for (int i = 0; i < bytes; ++i)
        value = static_cast<T>((value << 8) | p[i]);
    return value;
}

inline void writeLittleEndian(void* at, std::uint64_t value, int bytes)
{
    auto* p = static_cast<unsigned char*>(at);
    for (int i = 0; i < bytes; ++i, value >>= 8)
        p[i] = static_cast<unsigned char>(value & 0xFF);
}

inline void writeBigEndian(void* at, std::uint64_t value, int bytes)
{
    auto* p = static_cast<unsigned char*>(at);
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        p[i] = static_cast<unsigned char>(value & 0xFF);
}

} // namespace vz::table
