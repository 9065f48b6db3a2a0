/*
 * Tests how IniFile turns the raw bytes of a file into section and key lookups. Most groups are
 * tables of rows: each row holds a file's text or bytes and the expected result, and one
 * parameterised test runs it through IniFile::Parse and then Value or Read. The rows cover line
 * syntax, trimming and quotes, duplicate keys and sections, the cap on value length, and encoding
 * detection. A seeded random blob checks every stored value with test::CountCodePoints, which
 * decodes UTF-8 apart from the parser. The disk tests write real files into a ScratchDirectory and
 * use IniFile::Load.
 */
#include "lang/IniFile.h"

#include "IndependentUtf8.h"

#include "ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace ferrano {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
namespace fs = std::filesystem;
using test::CountCodePoints;

// Appends count copies of text, reserving the full size first because LargeText builds strings of
// tens of megabytes this way. A count of zero gives an empty string.
std::string Repeat(std::string_view text, std::size_t count)
{
    std::string repeated;
    repeated.reserve(text.size() * count);
    for (std::size_t i = 0; i < count; ++i) repeated += text;
    return repeated;
}

// ---- Lines, sections, keys and values -----------------------------------

struct LookupRow {
    // The row name is printed by operator<< in failure output and becomes the test name through
    // the name generator. Printing the name is clearer than printing raw file bytes.
    const char* name;

    friend std::ostream& operator<<(std::ostream& out, const LookupRow& row) { return out << row.name; }
    std::string_view file;
    std::string_view section, key;
    // nullopt means the key must be absent. An empty string means the key is present with an empty
    // value, and the comparison keeps these two cases apart.
    std::optional<std::string_view> value;
};

class IniFileLookup : public testing::TestWithParam<LookupRow> {};

TEST_P(IniFileLookup, FindsTheValueThePlatformWould)
{
    const LookupRow& row = GetParam();
    EXPECT_EQ(IniFile::Parse(row.file).Value(row.section, row.key), row.value);
}

// The rows show these rules. Section and key names ignore case. The first of two duplicate keys
// wins, even when its value is empty. A repeated section header neither reopens the section for
// new keys nor replaces its values. Keys before the first header belong to no section. CR, LF and
// CRLF each end a line, in any mix. NulIsOrdinaryCharacter uses sv literals so the embedded zero
// byte stays inside the text and value.
const LookupRow LookupRows[] = {
    {"Plain", "[S]\nk=v\n", "S", "k", "v"},
    {"EmptyValueIsNotMissing", "[S]\nk=\n", "S", "k", ""},
    {"BlankValueIsEmpty", "[S]\nk= \t \n", "S", "k", ""},
    {"MissingKey", "[S]\nk=v\n", "S", "other", std::nullopt},
    {"MissingSection", "[S]\nk=v\n", "T", "k", std::nullopt},
    {"KeyBelongsToItsSection", "[A]\nk=v\n[B]\nother=w\n", "B", "k", std::nullopt},
    {"SectionIgnoresCase", "[Language]\nk=v\n", "lANGUAGE", "k", "v"},
    {"KeyIgnoresCase", "[S]\nLanguageName=v\n", "S", "LANGUAGENAME", "v"},
    {"KeyAndValueTrimmed", "[S]\n \t key \t=\t two  words \t\n", "S", "key", "two  words"},
    {"SectionLineTrimmed", " \t[S] \t\nk=v\n", "S", "k", "v"},
    {"SectionNameTrimmed", "[ S\t]\nk=v\n", "S", "k", "v"},
    {"TextAfterHeaderIgnored", "[S] ; main window\nk=v\n", "S", "k", "v"},
    {"SplitAtFirstEquals", "[S]\nk = a=b\n", "S", "k", "a=b"},
    {"DoubleQuotesRemoved", "[S]\nk=\" padded \"\n", "S", "k", " padded "},
    {"SingleQuotesRemoved", "[S]\nk=' padded '\n", "S", "k", " padded "},
    {"QuotesRemovedAfterTrim", "[S]\nk= \t\"v\" \t\n", "S", "k", "v"},
    {"OnlyOnePairRemoved", "[S]\nk=\"\"v\"\"\n", "S", "k", "\"v\""},
    {"EmptyQuotes", "[S]\nk=\"\"\n", "S", "k", ""},
    {"MismatchedQuotesKept", "[S]\nk=\"v'\n", "S", "k", "\"v'"},
    {"LoneQuoteKept", "[S]\nk=\"\n", "S", "k", "\""},
    {"OpeningQuoteOnlyKept", "[S]\nk='v\n", "S", "k", "'v"},
    {"InnerQuotesKept", "[S]\nk=a \"b\"\n", "S", "k", "a \"b\""},
    {"FirstDuplicateKeyWins", "[S]\nk=first\nK=second\n", "S", "k", "first"},
    {"FirstDuplicateKeyWinsWhenEmpty", "[S]\nk=\nk=second\n", "S", "k", ""},
    {"RepeatedSectionKeepsFirstValue", "[S]\nk=first\n[T]\n[s]\nk=second\n", "S", "k", "first"},
    {"RepeatedSectionAddsNoKeys", "[S]\na=1\n[T]\n[S]\nb=2\n", "S", "b", std::nullopt},
    {"NewSectionAfterRepeatedOne", "[S]\n[S]\n[T]\nb=2\n", "T", "b", "2"},
    {"CommentLineIgnored", "[S]\n;k=v\n", "S", ";k", std::nullopt},
    {"IndentedCommentIgnored", "[S]\n \t;k=v\n", "S", ";k", std::nullopt},
    {"SemicolonInValueKept", "[S]\nk=a ; b\n", "S", "k", "a ; b"},
    {"LineWithoutEqualsIgnored", "[S]\nk\n", "S", "k", std::nullopt},
    {"EmptyKeyIgnored", "[S]\n \t=v\n", "S", "", std::nullopt},
    {"KeyBeforeFirstSectionIgnored", "k=v\n[S]\n", "S", "k", std::nullopt},
    {"KeyBeforeFirstSectionInNoSection", "k=v\n", "", "k", std::nullopt},
    {"UnclosedHeaderIsNoSection", "[S]\n[T\nk=v\n", "S", "k", "v"},
    {"CrLfEndsLines", "[S]\r\na=1\r\nk=v\r\n", "S", "a", "1"},
    {"LoneCrEndsLines", "[S]\ra=1\rk=v\r", "S", "k", "v"},
    {"MixedLineEnds", "[S]\n\r\ra=1\r\n\n\rk=v", "S", "k", "v"},
    {"LastLineWithoutEnd", "[S]\nk=v", "S", "k", "v"},
    {"NulIsOrdinaryCharacter", "[S]\nk=a\0b\n"sv, "S", "k", "a\0b"sv},
};

// The generator makes each row's name its test name, so names must be unique and use only letters,
// digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(IniFile, IniFileLookup, testing::ValuesIn(LookupRows),
                         [](const testing::TestParamInfo<LookupRow>& info) { return std::string(info.param.name); });

TEST(IniFileRead, DefaultOnlyWhenMissingAndTrimmed)
{
    const IniFile file = IniFile::Parse("[S]\nempty=\nk=v\n");
    // A missing key yields the default with spaces and tabs trimmed from both ends. Inner runs of
    // spaces survive, as in "two  words".
    EXPECT_EQ(file.Read("S", "missing", " \t two  words \t"), "two  words");
    EXPECT_EQ(file.Read("Missing", "k", "fallback"), "fallback");
    // A key that is present but empty beats the default, because the default is used only when the
    // key is absent.
    EXPECT_EQ(file.Read("S", "empty", "fallback"), "");
    EXPECT_EQ(file.Read("s", "K", "fallback"), "v");
    // The default is not unquoted, only trimmed.
    EXPECT_EQ(file.Read("S", "missing", " \"q\" "), "\"q\"");
}

TEST(IniFile, EmptyFileHoldsNothing)
{
    // A default-constructed file, an empty text and a text of only line ends and a comment must
    // behave alike: no values, and Read returns the trimmed default.
    for (const IniFile& file : {IniFile(), IniFile::Parse(""), IniFile::Parse("\n\r\n;only a comment\n")}) {
        EXPECT_EQ(file.Value("LANGUAGE", "languagename"), std::nullopt);
        EXPECT_EQ(file.Read("LANGUAGE", "languagename", " English "), "English");
    }
}

// ---- The length of a value ----------------------------------------------

struct LengthRow {
    const char* name;

    friend std::ostream& operator<<(std::ostream& out, const LengthRow& row) { return out << row.name; }
    std::string value; // as written after "k="
    std::string expected;
};

class IniFileValueLength : public testing::TestWithParam<LengthRow> {};

TEST_P(IniFileValueLength, AtMost2047Characters)
{
    // The value is wrapped into a one-key file, so trimming, quote removal and the length cut all
    // apply to it as they would to a real line.
    const std::optional<std::string> value = IniFile::Parse("[S]\nk=" + GetParam().value + "\n").Value("S", "k");
    EXPECT_EQ(value, GetParam().expected);
}

// 2047 is the same cap that LargeText checks through IniFile::MaxValueLength, and it is counted in
// code points. In MultiByteAtTheCut, 2046 letters plus two three-byte characters make 2048
// characters, so exactly one of them is kept. In TrimmedBeforeTheCut, the leading spaces go first;
// if they were counted, only 2044 letters would remain.
std::vector<LengthRow> LengthRows()
{
    const std::string limit = Repeat("a", 2047);
    return {
        {"ExactlyAtTheLimit", limit, limit},
        {"OneBeyondTheLimit", limit + "b", limit},
        {"LongLine", Repeat("a", 5000), limit},
        // Counted in characters, not bytes: 2047 two-byte characters are kept.
        {"TwoByteCharacters", Repeat("é", 3000), Repeat("é", 2047)},
        {"FourByteCharacters", Repeat("\U0001F600", 3000), Repeat("\U0001F600", 2047)},
        // The cut falls right after a whole three-byte character.
        {"MultiByteAtTheCut", Repeat("a", 2046) + "€€", Repeat("a", 2046) + "€"},
        // Quotes come off before the cut, so the closing one does not count.
        {"QuotedAtTheLimit", "\"" + limit + "\"", limit},
        {"TrimmedBeforeTheCut", "   " + limit + "b", limit},
    };
}

INSTANTIATE_TEST_SUITE_P(IniFile, IniFileValueLength, testing::ValuesIn(LengthRows()),
                         [](const testing::TestParamInfo<LengthRow>& info) { return std::string(info.param.name); });

// ---- Encodings ----------------------------------------------------------

std::string Utf16(std::u16string_view text, bool bigEndian)
{
    // The byte-order mark for the chosen order comes first. Then each 16-bit unit is written as
    // two bytes, high byte first for big-endian. Units are copied as given, so a lone surrogate
    // spliced in by WithUnit reaches the parser unpaired.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// Builds the text around one raw code unit, because a lone surrogate cannot be written as a
// universal character name inside a u"" literal.
std::u16string WithUnit(std::u16string_view before, char16_t unit, std::u16string_view after)
{
    return std::u16string(before) + unit + std::u16string(after);
}

struct EncodingRow {
    const char* name;

    friend std::ostream& operator<<(std::ostream& out, const EncodingRow& row) { return out << row.name; }
    std::string bytes; // a file with key k in section S
    std::string value; // UTF-8
};

class IniFileEncoding : public testing::TestWithParam<EncodingRow> {};

TEST_P(IniFileEncoding, DecodesToUtf8)
{
    // Every row's bytes put key k in section S, so a single lookup checks the decoding.
    EXPECT_EQ(IniFile::Parse(GetParam().bytes).Value("S", "k"), GetParam().value);
}

// The rows show the decoding rules. A BOM fixes the encoding, and bad input then becomes U+FFFD;
// an odd final byte of UTF-16 counts as bad input. Without a BOM, the file is UTF-8 only if every
// sequence in the whole file is valid; otherwise every byte is mapped as Windows-1252. The five
// bytes that code page leaves undefined become the code points with the same number.
// TruncatedInEarlierLine shows that a bad sequence in a later line still changes how an earlier
// value decodes.
std::vector<EncodingRow> EncodingRows()
{
    return {
        {"Utf8", "[S]\nk=caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n", "café € \U0001F600"},
        // Without stripping the BOM, "[S]" would not open a section.
        {"Utf8Bom", "\xEF\xBB\xBF[S]\nk=caf\xC3\xA9\n", "café"},
        {"Utf8BomTrustedOverBadByte", "\xEF\xBB\xBF[S]\nk=a\xE9z\n", "a\uFFFDz"},
        {"Utf16LittleEndian", Utf16(u"[S]\r\nk=café € \U0001F600\r\n", false), "café € \U0001F600"},
        {"Utf16BigEndian", Utf16(u"[S]\r\nk=café € \U0001F600\r\n", true), "café € \U0001F600"},
        {"Utf16LoneHighSurrogate", Utf16(WithUnit(u"[S]\nk=a", 0xD83D, u"b\n"), false), "a\uFFFDb"},
        {"Utf16LoneLowSurrogate", Utf16(WithUnit(u"[S]\nk=a", 0xDE00, u"b\n"), true), "a\uFFFDb"},
        {"Utf16HighSurrogateAtTheEnd", Utf16(WithUnit(u"[S]\nk=a", 0xD83D, u""), false), "a\uFFFD"},
        {"Utf16OddLastByte", Utf16(u"[S]\nk=a", false) + "b", "a\uFFFD"},
        {"Utf16Nul", Utf16(u"[S]\nk=a\0b\n"sv, false), "a\0b"s},
        {"Windows1252Letters", "[S]\nk=caf\xE9 \x80\n", "café €"},
        {"Windows1252UndefinedBytes", "[S]\nk=\x81\x8D\x8F\x90\x9D\n", "\u0081\u008D\u008F\u0090\u009D"},
        {"Windows1252Block80", "[S]\nk=\x82\x8C\x99\x9F\n", "‚Œ™Ÿ"},
        // One bad sequence anywhere makes the whole file Windows-1252, the
        // valid "é" (C3 A9) too.
        {"TruncatedAfterLeadByte", "[S]\nk=\xC3\xA9\xC3", "Ã©Ã"},
        {"TruncatedInsideSequence", "[S]\nk=\xC3\xA9\xE2\x82", "Ã©â‚"},
        {"TruncatedInEarlierLine", "[S]\nk=\xC3\xA9\nx=\xE2\x82\n", "Ã©"},
        {"OverlongIsNotUtf8", "[S]\nk=\xC0\xAF\n", "À¯"},
        {"SurrogateIsNotUtf8", "[S]\nk=\xED\xA0\x80\n", "í\u00A0€"},
        {"BeyondU10FFFFIsNotUtf8", "[S]\nk=\xF4\x90\x80\x80\n", "ô\u0090€€"},
    };
}

INSTANTIATE_TEST_SUITE_P(IniFile, IniFileEncoding, testing::ValuesIn(EncodingRows()),
                         [](const testing::TestParamInfo<EncodingRow>& info) { return std::string(info.param.name); });

// Every value of a file is valid UTF-8 of at most 2047 characters.
void ExpectWellFormedValues(const IniFile& file)
{
    // ForEachValue hands each stored value to this lambda. CountCodePoints returns nullopt on any
    // malformed sequence. ASSERT_TRUE then leaves only this lambda call, so later values are still
    // visited, and the dereference below runs only when a count exists.
    file.ForEachValue([](std::string_view section, std::string_view key, std::string_view value) {
        const std::optional<std::size_t> length = CountCodePoints(value);
        ASSERT_TRUE(length) << "[" << section << "] " << key;
        EXPECT_LE(*length, IniFile::MaxValueLength) << "[" << section << "] " << key;
    });
}

TEST(IniFile, BinaryBlobYieldsWellFormedValues)
{
    // A fixed seed makes the same blob on every run, so a failure repeats.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string blob;
    // Builds 2^20 random bytes. A "[S]" header and a "k=" start are inserted every 4096 bytes,
    // beginning after the first byte, and a LANGUAGE section is inserted once at the half-way
    // point. The parser therefore meets real lines among noise, and random CR or LF bytes split
    // lines at random places.
    for (int i = 0; i < 1 << 20; ++i) {
        blob.push_back(static_cast<char>(byte(random)));
        if (i % 4096 == 0) blob += "\n[S]\nk=";
        if (i == 1 << 19) blob += "\n[LANGUAGE]\nlanguagename=Blob\n";
    }
    // UTF-16 turns the inserted lines into other characters, so of those
    // files only the shape of the values is checked.
    for (const std::string_view bom : {"\xFF\xFE"sv, "\xFE\xFF"sv})
        ExpectWellFormedValues(IniFile::Parse(std::string(bom) + blob));
    // With a UTF-8 BOM, bad sequences are replaced rather than changing the encoding, so the
    // inserted ASCII lines are expected to parse and S/k must exist.
    const IniFile withUtf8Bom = IniFile::Parse("\xEF\xBB\xBF" + blob);
    ExpectWellFormedValues(withUtf8Bom);
    EXPECT_TRUE(withUtf8Bom.Value("S", "k"));
    // Without a BOM, the test expects the inserted ASCII lines to survive whichever encoding the
    // parser picks, so both lookups below must succeed.
    const IniFile asWindows1252 = IniFile::Parse(blob);
    ExpectWellFormedValues(asWindows1252);
    EXPECT_TRUE(asWindows1252.Value("S", "k"));
    EXPECT_EQ(asWindows1252.Value("LANGUAGE", "languagename"), "Blob");
}

// ---- Files on disk ------------------------------------------------------

class IniFileOnDisk : public test::ScratchDirectory {
protected:
    fs::path File(const std::string& name, std::string_view contents) const
    {
        // Binary mode keeps the bytes free of any line-end translation. The stream is a temporary,
        // so it is flushed and closed before the path is returned, and Load sees the whole
        // contents.
        fs::path path = m_directory / name;
        std::ofstream(path, std::ios::binary).write(contents.data(), static_cast<std::streamsize>(contents.size()));
        return path;
    }
};

TEST_F(IniFileOnDisk, LoadsTheFile)
{
    // Combines a BOM, CRLF line ends, spaces around '=' and a quoted value, as a language file
    // saved on disk may hold.
    const IniFile file = IniFile::Load(File("English.lng", "\xEF\xBB\xBF[LANGUAGE]\r\nlanguagename = \"English\"\r\n"));
    EXPECT_EQ(file.Value("LANGUAGE", "languagename"), "English");
}

TEST_F(IniFileOnDisk, WhatCannotBeReadIsEmpty)
{
    // A missing file, a directory and an empty path must each load as an empty file. Load must not
    // throw, because nothing here catches an exception.
    for (const fs::path& path : {m_directory / "missing.lng", m_directory, fs::path()}) {
        const IniFile file = IniFile::Load(path);
        EXPECT_EQ(file.Read("LANGUAGE", "languagename", "none"), "none") << path;
    }
}

// 50 MB in memory: a 10 MB line, then a large section, then the LANGUAGE
// section at the very end, which must still be found.
TEST(IniFile, LargeText)
{
    constexpr std::size_t megabyte = 1 << 20;
    // The 10 MiB value must be cut to MaxValueLength without disturbing later lines.
    std::string bytes = "[FILLER]\nhuge=" + Repeat("x", 10 * megabyte) + "\n";
    const std::string value = Repeat("y", 200);
    // Each added line is about 210 bytes, and about 40 MiB are added after the huge line. That
    // gives close to 200 thousand keys, so key100000 surely exists.
    for (std::size_t i = 0; bytes.size() < 50 * megabyte; ++i) bytes += "key" + std::to_string(i) + "=" + value + "\n";
    bytes += "[LANGUAGE]\nlanguagename=English\n";
    const IniFile file = IniFile::Parse(bytes);
    EXPECT_EQ(file.Value("LANGUAGE", "languagename"), "English");
    EXPECT_EQ(file.Value("FILLER", "huge"), Repeat("x", IniFile::MaxValueLength));
    EXPECT_EQ(file.Value("FILLER", "key100000"), value);
}

// A file larger than any language file is not read at all. The files are
// sparse: only their first bytes take room on disk.
TEST_F(IniFileOnDisk, FileAboveTheSizeLimitReadsAsEmpty)
{
    // The test checks both sides of the limit: exactly MaxFileSize must still load, and one byte
    // more must read as empty.
    for (const std::uintmax_t size : {std::uintmax_t{IniFile::MaxFileSize}, std::uintmax_t{IniFile::MaxFileSize} + 1}) {
        const fs::path path = File("sized.lng", "[LANGUAGE]\nlanguagename=English\n");
        // resize_file pads the file with zero bytes up to size. The short language text at the
        // start is untouched, so only the size decides the result.
        fs::resize_file(path, size);
        const bool withinLimit = size <= IniFile::MaxFileSize;
        EXPECT_EQ(IniFile::Load(path).Value("LANGUAGE", "languagename"),
                  withinLimit ? std::optional<std::string>("English") : std::nullopt)
            << size << " bytes";
    }
}

} // namespace
} // namespace ferrano
