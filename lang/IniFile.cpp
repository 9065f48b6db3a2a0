#include "lang/IniFile.h"

namespace ferrano {

// Placeholder until the reader lands.
IniFile IniFile::Parse(std::string_view) { return {}; }
IniFile IniFile::Load(const std::filesystem::path&) { return {}; }
std::optional<std::string> IniFile::Value(std::string_view, std::string_view) const { return std::nullopt; }
std::string IniFile::Read(std::string_view, std::string_view, std::string_view defaultValue) const
{
    return std::string(defaultValue);
}

} // namespace ferrano
