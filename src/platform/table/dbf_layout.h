#pragma once
// Where things lie in a DBF file. Integers are little-endian.
//
//   offset        size  header
//   0             1     version (0x03; 0xF5 with memo fields)
//   1             3     last update: year - 1900, month, day
//   4             4     record count
//   8             2     header length: 32 x (fields + 1) + 2 (+ 1 from some
//                       writers; + 263 more for the back link of versions 0x30-0x32)
//   10            2     record length: 1 + the field widths
//   28            1     table flags (0x01: the table has a structural index)
//   32 x n        32    descriptor of field n (n = 1, 2, ...):
//                         0..10 name (NUL-padded), 11 type, 16 width,
//                         17 decimals (high byte of the width of a wide C field)
//   32 x (n + 1)  1     end mark 0x0D after the last descriptor
//
// The records follow the header: a deletion flag ('*' or blank), then the
// fields in order; an end-of-file byte 0x1A may follow the last one.
#include <cstddef>
#include <cstdint>

namespace vz::table {

inline constexpr std::size_t kDbfVersionAt = 0;
inline constexpr std::uint8_t kDbfVersion = 0x03;
inline constexpr std::uint8_t kDbfVersionWithMemo = 0xF5;
inline constexpr std::size_t kDbfUpdateDateAt = 1;
inline constexpr std::size_t kDbfRecordCountAt = 4;
inline constexpr std::size_t kDbfHeaderLengthAt = 8;
inline constexpr std::size_t kDbfRecordLengthAt = 10;
inline constexpr std::size_t kDbfFlagsAt = 28;
inline constexpr std::uint8_t kDbfStructuralIndexFlag = 0x01;

inline constexpr std::uint32_t kDbfDescriptorSize = 32;
inline constexpr std::size_t kDbfFieldNameSize = 11;
inline constexpr std::size_t kDbfFieldTypeAt = 11;
inline constexpr std::size_t kDbfFieldWidthAt = 16;
inline constexpr std::size_t kDbfFieldDecimalsAt = 17;
inline constexpr char kDbfEndMark = 0x0D;
inline constexpr std::uint32_t kDbfBackLinkSize = 263;

inline constexpr char kDbfEndOfFile = 0x1A;

} // namespace vz::table
