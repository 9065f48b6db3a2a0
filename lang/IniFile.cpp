#include "lang/IniFile.h"

#include "lang/FileBytes.h"
#include "lang/Utf8.h"

#include <algorithm>
#include <exception>
#include <unordered_set>
#include <utility>

namespace ferrano {

namespace {

// ---- Bytes to UTF-8 -----------------------------------------------------

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LittleEndianBom = "\xFF\xFE";
constexpr std::string_view Utf16BigEndianBom = "\xFE\xFF";
constexpr char32_t ReplacementCharacter = 0xFFFD;

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes, pos);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

void AppendUtf8(std::string& text, char32_t codePoint)
{
    const auto put = [&](char32_t bits) { text.push_back(static_cast<char>(bits)); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | codePoint >> 6);
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        put(0xE0 | codePoint >> 12);
        put(0x80 | (codePoint >> 6 & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | codePoint >> 18);
        put(0x80 | (codePoint >> 12 & 0x3F));
        put(0x80 | (codePoint >> 6 & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
}

// A file that declares itself UTF-8 by its BOM is trusted: a bad byte in it
// is damage to show as U+FFFD, not a sign of another encoding.
std::string ReplaceInvalidUtf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes, pos);
        if (length == 0) {
            AppendUtf8(text, ReplacementCharacter);
            ++pos;
        } else {
            text.append(bytes.substr(pos, length));
            pos += length;
        }
    }
    return text;
}

enum class ByteOrder { LittleEndian, BigEndian };

bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// UTF-16 after its BOM. Unpaired surrogates and a lone last byte become U+FFFD.
std::string DecodeUtf16(std::string_view bytes, ByteOrder order)
{
    const auto unitAt = [&](std::size_t pos) {
        const unsigned first = static_cast<unsigned char>(bytes[pos]);
        const unsigned second = static_cast<unsigned char>(bytes[pos + 1]);
        return static_cast<char32_t>(order == ByteOrder::BigEndian ? first << 8 | second : second << 8 | first);
    };
    std::string text;
    text.reserve(bytes.size() / 2 * 3); // a unit becomes at most 3 bytes, a pair 4
    std::size_t pos = 0;
    for (; bytes.size() - pos >= 2; pos += 2) {
        char32_t codePoint = unitAt(pos);
        if (IsHighSurrogate(codePoint) && bytes.size() - pos >= 4 && IsLowSurrogate(unitAt(pos + 2))) {
            pos += 2;
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (unitAt(pos) - 0xDC00);
        } else if (IsHighSurrogate(codePoint) || IsLowSurrogate(codePoint)) {
            codePoint = ReplacementCharacter;
        }
        AppendUtf8(text, codePoint);
    }
    if (pos < bytes.size()) AppendUtf8(text, ReplacementCharacter);
    return text;
}

// Bytes 0x80 to 0x9F of Windows-1252. The five it leaves undefined map to
// the C1 controls of the same number, as the platform's conversion does.
constexpr char16_t Windows1252Block80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string DecodeWindows1252(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) text.push_back(c);
        else if (byte < 0xA0) AppendUtf8(text, Windows1252Block80[byte - 0x80]);
        else AppendUtf8(text, byte); // Latin-1 from 0xA0 on
    }
    return text;
}

// The text of the file as UTF-8 without BOM: a view of bytes when they
// already are that (no copy of a large file), else of storage, which then
// holds the converted text. NUL bytes stay ordinary characters: everything
// here works on sized views, so a NUL cannot end a line or a value early.
std::string_view TextAsUtf8(std::string_view bytes, std::string& storage)
{
    if (bytes.starts_with(Utf8Bom)) {
        const std::string_view text = bytes.substr(Utf8Bom.size());
        if (IsValidUtf8(text)) return text;
        storage = ReplaceInvalidUtf8(text);
    } else if (bytes.starts_with(Utf16LittleEndianBom)) {
        storage = DecodeUtf16(bytes.substr(Utf16LittleEndianBom.size()), ByteOrder::LittleEndian);
    } else if (bytes.starts_with(Utf16BigEndianBom)) {
        storage = DecodeUtf16(bytes.substr(Utf16BigEndianBom.size()), ByteOrder::BigEndian);
    } else if (IsValidUtf8(bytes)) {
        return bytes;
    } else {
        storage = DecodeWindows1252(bytes);
    }
    return storage;
}

// ---- Lines to values ----------------------------------------------------

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text)
{
    std::size_t start = 0, end = text.size();
    while (start < end && IsBlank(text[start])) ++start;
    while (end > start && IsBlank(text[end - 1])) --end;
    return text.substr(start, end - start);
}

void AppendFolded(std::string& name, std::string_view text)
{
    for (const char c : text) name.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
}

// The name of a key in the table (see IniFile::m_values).
std::string LookupName(std::string_view section, std::string_view key)
{
    std::string name;
    name.reserve(section.size() + 1 + key.size());
    AppendFolded(name, section);
    name.push_back('\n');
    AppendFolded(name, key);
    return name;
}

std::string_view Unquote(std::string_view value)
{
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
                     && value.back() == value.front();
    return quoted ? value.substr(1, value.size() - 2) : value;
}

// At most MaxValueLength code points of UTF-8 text, cut before a lead byte.
std::string_view CutToMaxLength(std::string_view value)
{
    if (value.size() <= IniFile::MaxValueLength) return value; // never more code points than bytes
    std::size_t codePoints = 0;
    for (std::size_t pos = 0; pos < value.size(); ++pos) {
        if (IsContinuation(value[pos])) continue;
        if (codePoints == IniFile::MaxValueLength) return value.substr(0, pos);
        ++codePoints;
    }
    return value;
}

// Calls onLine for each line; \n, \r\n and a lone \r each end a line. A
// \r\n is taken as two ends with an empty line between, which reads as
// nothing anyway.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine onLine)
{
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        onLine(text.substr(start, end - start));
        start = end + 1;
    }
}

// Fills the table of an IniFile one line at a time.
class TableBuilder {
public:
    explicit TableBuilder(std::unordered_map<std::string, std::string>& values) : m_values(values) {}

    void ReadLine(std::string_view line)
    {
        const std::string_view text = Trim(line);
        if (text.empty() || text.front() == ';') return;
        if (text.front() == '[') {
            // A header without its ']' is read as a key line, like any other.
            const std::size_t closing = text.rfind(']');
            if (closing != std::string_view::npos) {
                OpenSection(Trim(text.substr(1, closing - 1)));
                return;
            }
        }
        if (!m_takingKeys) return;
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) return;
        const std::string_view key = Trim(text.substr(0, equals));
        if (!key.empty()) AddValue(key, Trim(text.substr(equals + 1)));
    }

private:
    void OpenSection(std::string_view name)
    {
        m_lookupName.clear();
        AppendFolded(m_lookupName, name);
        // The platform only ever looks keys up in the first occurrence of a
        // section, so the keys under a repeated header can never be found.
        m_takingKeys = m_seenSections.insert(m_lookupName).second;
        m_lookupName.push_back('\n');
        m_sectionPrefixLength = m_lookupName.size();
    }

    void AddValue(std::string_view key, std::string_view value)
    {
        m_lookupName.resize(m_sectionPrefixLength);
        AppendFolded(m_lookupName, key);
        // The first occurrence of a key wins; try_emplace keeps it.
        m_values.try_emplace(m_lookupName, CutToMaxLength(Unquote(value)));
    }

    std::unordered_map<std::string, std::string>& m_values;
    std::unordered_set<std::string> m_seenSections;
    std::string m_lookupName; // the current section's prefix, then each key
    std::size_t m_sectionPrefixLength = 0;
    bool m_takingKeys = false; // not before the first section nor in a repeated one
};

} // namespace

IniFile IniFile::Parse(std::string_view bytes)
{
    try {
        std::string converted;
        const std::string_view text = TextAsUtf8(bytes, converted);
        IniFile file;
        TableBuilder builder(file.m_values);
        ForEachLine(text, [&](std::string_view line) { builder.ReadLine(line); });
        return file;
    } catch (const std::exception&) {
        // Only allocations can fail, for a file too large to hold in memory.
        return {};
    }
}

IniFile IniFile::Load(const std::filesystem::path& path)
{
    try {
        const std::optional<std::string> bytes = ReadSmallFile(path, MaxFileSize);
        return bytes ? Parse(*bytes) : IniFile();
    } catch (const std::exception&) {
        return {}; // as in Parse: no memory for the file
    }
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const
{
    const auto found = m_values.find(LookupName(section, key));
    if (found == m_values.end()) return std::nullopt;
    return found->second;
}

std::string IniFile::Read(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    if (std::optional<std::string> value = Value(section, key)) return std::move(*value);
    return std::string(Trim(defaultValue));
}

} // namespace ferrano
