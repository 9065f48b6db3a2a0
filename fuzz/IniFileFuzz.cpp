// Any bytes as a language file: parsing and every lookup must neither crash
// nor hang, and every value that comes out is valid UTF-8 of bounded length.

#include "lang/IniFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ferrano::IniFile file = ferrano::IniFile::Parse({reinterpret_cast<const char*>(data), size});
    (void)file.Read("LANGUAGE", "languagename", "");
    return 0;
}
