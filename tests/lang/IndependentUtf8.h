#pragma once

// A UTF-8 check of its own for tests and fuzzing: it decodes each sequence
// and checks the value, unlike the reader, which checks bytes, so the two
// cannot share a mistake.

#include <cstddef>
#include <optional>
#include <string_view>

namespace ferrano::test {

// The code points of text, or nothing when it is not valid UTF-8.
inline std::optional<std::size_t> CountCodePoints(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        const std::size_t length = lead < 0x80       ? 1
                                 : lead >> 5 == 0x6  ? 2
                                 : lead >> 4 == 0xE  ? 3
                                 : lead >> 3 == 0x1E ? 4
                                                     : 0;
        if (length == 0 || text.size() - pos < length) return std::nullopt;
        char32_t value = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[pos + i]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            value = value << 6 | (next & 0x3F);
        }
        constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < shortest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
        pos += length;
    }
    return count;
}

} // namespace ferrano::test
