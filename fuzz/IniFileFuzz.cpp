// Any bytes as a language file: parsing and every lookup must neither crash
// nor hang, and every value that comes out is valid UTF-8 of at most 2047
// characters that the lookup finds again under its names in any case.

#include "lang/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Aborts so that libFuzzer keeps the input as a finding.
[[noreturn]] void Fail(const char* what, std::string_view section, std::string_view key)
{
    std::fprintf(stderr, "%s: [%.*s] %.*s\n", what, static_cast<int>(section.size()), section.data(),
                 static_cast<int>(key.size()), key.data());
    std::abort();
}

// The code points of text, or nothing when it is not valid UTF-8. Decodes
// each sequence and checks its value, independently of how the reader
// checks bytes.
std::optional<std::size_t> CountCodePoints(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        const std::size_t length = lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : lead >> 3 == 0x1E ? 4 : 0;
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

std::string UpperCase(std::string_view name)
{
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ferrano::IniFile file = ferrano::IniFile::Parse({reinterpret_cast<const char*>(data), size});
    (void)file.Read("LANGUAGE", "languagename", "");
    file.ForEachValue([&](std::string_view section, std::string_view key, std::string_view value) {
        const std::optional<std::size_t> length = CountCodePoints(value);
        if (!length) Fail("value is not valid UTF-8", section, key);
        if (*length > ferrano::IniFile::MaxValueLength) Fail("value longer than 2047 characters", section, key);
        if (file.Value(UpperCase(section), UpperCase(key)) != value) Fail("value not found again", section, key);
    });
    return 0;
}
