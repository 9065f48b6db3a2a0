// Any bytes as a language file: parsing and every lookup must neither crash
// nor hang, and every value that comes out is valid UTF-8 of at most 2047
// characters that the lookup finds again under its names in any case.

#include "lang/IniFile.h"
#include "tests/lang/IndependentUtf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

using ferrano::test::CountCodePoints;

// Aborts so that libFuzzer keeps the input as a finding.
[[noreturn]] void Fail(const char* what, std::string_view section, std::string_view key)
{
    std::fprintf(stderr, "%s: [%.*s] %.*s\n", what, static_cast<int>(section.size()), section.data(),
                 static_cast<int>(key.size()), key.data());
    std::abort();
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
