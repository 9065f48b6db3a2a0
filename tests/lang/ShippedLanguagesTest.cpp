// Every shipped language file is complete, and each of its patterns takes
// exactly the values the program passes to it.

#include "lang/LanguageFile.h"
#include "lang/Pattern.h"
#include "report/ReportLineArguments.h"

#include <gtest/gtest.h>

#include <filesystem>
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
