#include "platform/text/codepage.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace vz::text {
namespace {

// Unicode of the bytes 0x80..0x9F of Windows-1252 (0xA0..0xFF equal Latin-1).
// The undefined bytes keep the C1 control of the same number.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

// Unicode of the bytes 0x80..0xFF of CP850 (0x00..0x7F equal ASCII).
constexpr std::array<char16_t, 128> kCp850High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 0x88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // 0xA0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, // 0xB0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, // 0xC8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, // 0xD0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, // 0xD8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, // 0xE0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, // 0xE8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, // 0xF0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0, // 0xF8
};

char16_t windows1252ToUnicode(unsigned char byte)
{
    return (byte >= 0x80 && byte < 0xA0) ? kWindows1252High[byte - 0x80] : char16_t(byte);
}

char16_t cp850ToUnicode(unsigned char byte)
{
    return byte >= 0x80 ? kCp850High[byte - 0x80] : char16_t(byte);
}

// Reverse lookup of a byte table: Unicode -> byte, for the bytes 0x80..0xFF.
using ReverseTable = std::unordered_map<char16_t, char>;

const ReverseTable& reverseWindows1252()
{
    static const ReverseTable table = [] {
        ReverseTable t;
        for (int b = 0x80; b <= 0xFF; ++b)
            t.emplace(windows1252ToUnicode(static_cast<unsigned char>(b)), static_cast<char>(b));
        return t;
    }();
    return table;
}

const ReverseTable& reverseCp850()
{
    static const ReverseTable table = [] {
        ReverseTable t;
        for (int b = 0x80; b <= 0xFF; ++b)
            t.emplace(kCp850High[b - 0x80], static_cast<char>(b));
        return t;
    }();
    return table;
}

char encode(char16_t u, const ReverseTable& table)
{
    if (u < 0x80)
        return static_cast<char>(u);
    const auto it = table.find(u);
    return it == table.end() ? kSubstitute : it->second;
}

template <typename ToUnicode>
QString decode(std::string_view bytes, ToUnicode toUnicode)
{
    // One character a byte, written in place (every field a report reads comes through here).
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    char16_t* at = reinterpret_cast<char16_t*>(out.data());
    for (char c : bytes)
        *at++ = toUnicode(static_cast<unsigned char>(c));
    return out;
}

std::string encode(const QString& text, const ReverseTable& table)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A character beyond the 16-bit plane is one character: one substitute.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        out.push_back(c.isSurrogate() ? kSubstitute : encode(c.unicode(), table));
    }
    return out;
}

} // namespace

QString fromWindows1252(std::string_view bytes) { return decode(bytes, windows1252ToUnicode); }

std::string toWindows1252(const QString& text) { return encode(text, reverseWindows1252()); }

bool isWindows1252(QChar c)
{
    return c.unicode() < 0x80 || reverseWindows1252().contains(c.unicode());
}

QString fromCp850(std::string_view bytes) { return decode(bytes, cp850ToUnicode); }

std::string toCp850(const QString& text) { return encode(text, reverseCp850()); }

std::string windows1252ToCp850(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        out.push_back(encode(windows1252ToUnicode(static_cast<unsigned char>(c)), reverseCp850()));
    return out;
}

} // namespace vz::text
