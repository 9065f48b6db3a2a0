// Every shipped language file is complete, and each of its patterns takes
// exactly the values the program passes to it.

#include "lang/LanguageFile.h"
#include "lang/Pattern.h"
#include "report/ReportLineArguments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <set>

namespace ferrano {
namespace {

namespace fs = std::filesystem;

const char* const ShippedFiles[] = {"English.lng", "Nederlands.lng", "Deutsch.lng"};

IniFile Shipped(const std::string& name)
{
    return IniFile::Load(fs::path(FERRANO_LANGUAGES_DIR) / name);
}

// The values each pattern receives, by kind.
struct PatternUse {
    std::string_view Section;
    std::string Key;
    std::vector<FormatArg> Values;
};

FormatArg SampleOf(ArgumentKind kind)
{
    switch (kind) {
    case ArgumentKind::Text: return std::string("a text");
    case ArgumentKind::Int32: return std::int32_t{2};
    case ArgumentKind::Int64: return std::int64_t{93};
    case ArgumentKind::Double: return 1.25;
    }
    return 1.25;
}

std::vector<PatternUse> PatternUses()
{
    const FormatArg text = SampleOf(ArgumentKind::Text), int32 = SampleOf(ArgumentKind::Int32),
                    int64 = SampleOf(ArgumentKind::Int64), real = SampleOf(ArgumentKind::Double);
    std::vector<PatternUse> uses = {
        {section::FieldPointForm, "fieldintensity", {real, real, real}},
        {section::CoordsForm, "angularpointx", {int32}},
        {section::ErrorString, "error1", {text}},
        {section::ErrorString, "error2", {int32}},
        {section::ErrorString, "error3", {int32}},
    };
    for (const TextKey& key : AddedTextKeys()) {
        std::vector<FormatArg> values;
        for (const char kind : key.Arguments) {
            EXPECT_TRUE(kind == 's' || kind == 'd' || kind == 'g') << key.Key << " declares '" << kind << "'";
            values.push_back(kind == 's' ? text : kind == 'd' ? int64 : real);
        }
        uses.push_back({key.Section, std::string(key.Key), std::move(values)});
    }
    for (int line = text::FirstReportString; line <= text::LastReportString; ++line) {
        std::vector<FormatArg> values;
        for (const ArgumentKind kind : ReportLineArguments(line)) values.push_back(SampleOf(kind));
        uses.push_back({section::FieldForm, "string" + std::to_string(line), std::move(values)});
    }
    return uses;
}

// Directives in a pattern, %% not counted.
int DirectiveCount(std::string_view pattern)
{
    int count = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') ++i;
        else ++count;
    }
    return count;
}

class ShippedLanguage : public testing::TestWithParam<const char*> {};

TEST_P(ShippedLanguage, HasEveryKey)
{
    const IniFile file = Shipped(GetParam());
    EXPECT_NE(ReadLanguageName(file), "");
    EXPECT_TRUE(file.Value(section::MainForm, "title"));
    for (const CaptionKey& caption : MainFormCaptionKeys())
        EXPECT_TRUE(file.Value(section::MainForm, caption.Key)) << caption.Key;
    for (const TableKey& key : TableKeys()) EXPECT_TRUE(file.Value(key.Section, key.Key)) << key.Key;
    for (const PatternUse& use : PatternUses()) EXPECT_TRUE(file.Value(use.Section, use.Key)) << use.Key;
    for (const CloseQuestionKey& key : CloseQuestionKeys())
        EXPECT_TRUE(file.Value(section::FieldForm, key.Key)) << key.Key;
    for (const TextKey& key : AddedTextKeys()) EXPECT_TRUE(file.Value(key.Section, key.Key)) << key.Key;
    EXPECT_TRUE(file.Value(section::Help, "helptext1"));
}

// The design-file messages of each language are its own, not English
// left over, and none is empty.
TEST_P(ShippedLanguage, DesignTextsAreTranslated)
{
    const IniFile file = Shipped(GetParam());
    const IniFile english = Shipped("English.lng");
    const bool isEnglish = std::string(GetParam()) == "English.lng";
    for (const DesignTextKey& key : DesignTextKeys()) {
        const std::string text = file.Read(section::DesignFile, key.Key, "");
        EXPECT_NE(text, "") << key.Key;
        if (!isEnglish) {
            EXPECT_NE(text, english.Read(section::DesignFile, key.Key, "")) << key.Key;
        } else {
            EXPECT_EQ(text, key.Default) << key.Key << ": the built-in English differs from the file";
        }
    }
}

TEST_P(ShippedLanguage, PatternsTakeExactlyTheirValues)
{
    const IniFile file = Shipped(GetParam());
    const NumberLocale locale;
    for (const PatternUse& use : PatternUses()) {
        const std::string pattern = file.Read(use.Section, use.Key, "");
        SCOPED_TRACE(use.Key + " = " + pattern);
        EXPECT_EQ(DirectiveCount(pattern), static_cast<int>(use.Values.size()));
        if (!use.Values.empty()) {
            EXPECT_NO_THROW(FormatPattern(pattern, use.Values, locale));
        }
    }
}

// The units the texts give numbers. A unit matches only as a whole word, so
// "m" is not the start of "mA/m" or of "mit".
constexpr std::string_view Units[] = {
    "mA/m", "mm²", "mm",  "m",  "A",  "V",          "VA",        "Hz",        "kHz",     "dB",      "°C",
    "Ω",    "µH",  "MiB", "MB", "%%", "megapixels", "megapixel", "Megapixel", "percent", "Prozent", "procent"};

bool StartsWithUnit(std::string_view text)
{
    const auto isWordByte = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '/'; };
    return std::ranges::any_of(Units, [&](std::string_view unit) {
        return text.starts_with(unit) && (text.size() == unit.size() || !isWordByte(text[unit.size()]));
    });
}

// Whether text ends in a number: a digit, or a directive that takes one
// ("%g", "%.1f", "%d", "%1:d"; not "%s" and not the percent sign "%%").
bool EndsWithNumber(std::string_view text)
{
    if (text.empty()) return false;
    if (std::isdigit(static_cast<unsigned char>(text.back()))) return true;
    if (std::string_view("dDuUgGfFeEnNmMxX").find(text.back()) == std::string_view::npos) return false;
    std::size_t start = text.size() - 1;
    while (start > 0 && std::string_view("0123456789.:-").find(text[start - 1]) != std::string_view::npos) --start;
    std::size_t percents = 0;
    while (start > percents && text[start - 1 - percents] == '%') ++percents;
    return percents % 2 == 1; // an even run is literal percent signs
}

// The position of the first plain space between a number and its unit, if any.
std::optional<std::size_t> PlainSpaceBeforeUnit(std::string_view text)
{
    for (std::size_t space = text.find(' '); space != std::string_view::npos; space = text.find(' ', space + 1))
        if (EndsWithNumber(text.substr(0, space)) && StartsWithUnit(text.substr(space + 1))) return space;
    return std::nullopt;
}

// A number and its unit stay on one line and together when a text wraps:
// every shipped text joins them with a no-break space (U+00A0), whether
// the number is written out or filled in.
TEST_P(ShippedLanguage, NumbersAndUnitsAreJoinedByANoBreakSpace)
{
    Shipped(GetParam()).ForEachValue([](std::string_view section, std::string_view key, std::string_view value) {
        if (const auto space = PlainSpaceBeforeUnit(value))
            ADD_FAILURE() << '[' << section << "] " << key << ": a plain space at " << *space << " in " << value;
    });
}

TEST(ShippedLanguages, TheUnitCheckFindsAPlainSpaceAfterEveryKindOfNumber)
{
    struct Case {
        std::string_view Text;
        bool Joined;
    };
    const Case cases[] = {
        {"%g m", false},    {"%.1f dB", false},  {"%d %%", false}, {"%1:d mA/m", false}, {"10 A", false},
        {"0,1 mm²", false}, {"%g\u00A0m", true}, {"%s m", true},   {"%% m", true},       {"Loop 1 and", true},
        {"%d mit", true},   {"5 max", true},     {"%%d V", true},  {"1 kHz.", false},    {"3 dB)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(!PlainSpaceBeforeUnit(c.Text), c.Joined) << c.Text;
}

TEST_P(ShippedLanguage, HelpTextHasSeveralLines)
{
    const std::string help = ReadHelpText(Shipped(GetParam()));
    EXPECT_GE(std::count(help.begin(), help.end(), '\r'), 5);
}

INSTANTIATE_TEST_SUITE_P(LanguageFiles, ShippedLanguage, testing::ValuesIn(ShippedFiles),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return fs::path(info.param).stem().string();
                         });

TEST(ShippedLanguages, EnglishAddedTextsAreTheDefaults)
{
    // A file without these keys reads as English.
    const IniFile file = Shipped("English.lng");
    for (const TextKey& key : AddedTextKeys())
        EXPECT_EQ(file.Read(key.Section, key.Key, ""), key.Default) << key.Section << '.' << key.Key;
}

TEST(ShippedLanguages, AddedKeysAreUniqueWithinTheirSection)
{
    std::set<std::pair<std::string_view, std::string_view>> seen;
    for (const TextKey& key : AddedTextKeys())
        EXPECT_TRUE(seen.emplace(key.Section, key.Key).second) << key.Section << '.' << key.Key << " twice";
}

TEST(ShippedLanguages, NamesAreDistinctAndEnglishIsAmongThem)
{
    std::set<std::string> names;
    for (const char* file : ShippedFiles) names.insert(ReadLanguageName(Shipped(file)));
    EXPECT_EQ(names, (std::set<std::string>{"Deutsch", "English", "Nederlands"}));
}

} // namespace
} // namespace ferrano
