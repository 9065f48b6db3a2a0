#pragma once

// Reading INI-format language files the way the platform's profile reader
// does: sections and keys without regard to case, values trimmed and
// unquoted, at most 2047 characters of a value. The file is read and
// decoded once; every lookup afterwards is a table lookup.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ferrano {

class IniFile {
public:
    // The most characters (code points) of a value that a lookup returns.
    static constexpr std::size_t MaxValueLength = 2047;

    IniFile() = default; // reads as an empty file

    // Decodes (UTF-8 with or without BOM, UTF-16 with BOM, otherwise
    // Windows-1252) and parses the bytes of a file. Never throws: bytes that
    // cannot be held in memory read as an empty file.
    static IniFile Parse(std::string_view bytes);

    // The largest file Load reads. Language files are a few kilobytes; a
    // larger file is not one, and is never read into memory.
    static constexpr std::size_t MaxFileSize = std::size_t{4} * 1024 * 1024;

    // A file that cannot be opened or read (missing, a directory, no
    // permission, not a regular file) or that is larger than MaxFileSize
    // (before or while it is read) reads as an empty file. Never throws.
    static IniFile Load(const std::filesystem::path& path);

    // The value of key in section (UTF-8), or nothing when either is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // The value, or the default trimmed at both ends when missing.
    std::string Read(std::string_view section, std::string_view key, std::string_view defaultValue) const;

    // Calls visit(section, key, value) for every value held, in no
    // particular order, the names folded to lower case (ASCII). For checks
    // over a whole file, such as fuzzing.
    template <typename Visit>
    void ForEachValue(Visit&& visit) const
    {
        for (const auto& [name, value] : m_values) {
            const std::string_view both = name;
            const std::size_t split = both.find('\n');
            visit(both.substr(0, split), both.substr(split + 1), std::string_view(value));
        }
    }

private:
    // Values, already unquoted and cut, by folded section name, a line feed
    // and folded key name. No name read from a line holds a line feed, so
    // the pair is unambiguous.
    std::unordered_map<std::string, std::string> m_values;
};

} // namespace ferrano
