#pragma once

// Reading INI-format language files the way the platform's profile reader
// does: sections and keys without regard to case, values trimmed and
// unquoted, at most 2047 characters of a value. The file is read and
// decoded once; every lookup afterwards is a table lookup.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ferrano {

class IniFile {
public:
    IniFile() = default; // reads as an empty file

    // Decodes (UTF-8 with or without BOM, UTF-16 with BOM, otherwise
    // Windows-1252) and parses the bytes of a file.
    static IniFile Parse(std::string_view bytes);

    // A file that cannot be opened reads as an empty file.
    static IniFile Load(const std::filesystem::path& path);

    // The value of key in section (UTF-8), or nothing when either is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // The value, or the default trimmed at both ends when missing.
    std::string Read(std::string_view section, std::string_view key, std::string_view defaultValue) const;
};

} // namespace ferrano
