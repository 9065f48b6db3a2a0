#pragma once

// UTF-8 as language files and patterns hold it.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace ferrano {

// The length of the well-formed UTF-8 sequence at pos, or 0 when the bytes
// there are none (a stray byte, an overlong form, a surrogate, a value
// beyond U+10FFFF or a sequence cut off by the end).
inline std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t pos)
{
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byteAt(pos);
    if (lead < 0x80) return 1;
    // The range of the second byte is what rules out overlongs, surrogates
    // and values beyond U+10FFFF.
    std::size_t length = 0;
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return 0;
    }
    if (bytes.size() - pos < length) return 0;
    const unsigned char second = byteAt(pos + 1);
    if (second < secondLow || second > secondHigh) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byteAt(pos + i) & 0xC0) != 0x80) return 0;
    return length;
}

// File names travel as UTF-8 strings; on Windows a path built from a plain
// string would read it in the ANSI code page instead.
inline std::filesystem::path PathFromUtf8(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace ferrano
