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
        {section::FieldMap, "minimum", {int64}},
        {section::FieldMap, "maximum", {int64}},
        {section::FieldMap, "geometricmean", {int64}},
        {section::FieldMap, "adjustedcurrent", {real}},
        {section::FieldMap, "noadjustedcurrent", {}},
        {section::FieldMap, "within3db", {int64}},
        {section::FieldMap, "within3dbadjusted", {int64}},
        {section::FieldMap, "notadjusted", {}},
        {section::FieldMap, "spill1m", {int64}},
        {section::FieldMap, "spill3m", {int64}},
        {section::FieldMap, "status", {real, real, real, real}},
        {section::FieldMap, "statusnodb", {real, real, real}},
        {section::FieldMap, "statusundefined", {real, real}},
        {section::FieldMap, "cannotsave", {text, text}},
    };
    for (const DesignTextKey& key : DesignTextKeys()) {
        std::vector<FormatArg> values;
        for (const char kind : key.Arguments)
            values.push_back(kind == 's' ? text : kind == 'd' ? SampleOf(ArgumentKind::Int64) : real);
        uses.push_back({section::DesignFile, std::string(key.Key), std::move(values)});
    }
    for (const ErrorTextKey& key : ErrorTextKeys())
        uses.push_back({section::ErrorString, std::string(key.Key),
                        std::vector<FormatArg>(key.Arguments.size(), text)});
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
    for (const DesignTextKey& key : DesignTextKeys()) EXPECT_TRUE(file.Value(section::DesignFile, key.Key)) << key.Key;
    for (const MapTextKey& key : MapTextKeys()) EXPECT_TRUE(file.Value(section::FieldMap, key.Key)) << key.Key;
    for (const ErrorTextKey& key : ErrorTextKeys()) EXPECT_TRUE(file.Value(section::ErrorString, key.Key)) << key.Key;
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

TEST(ShippedLanguages, EnglishFieldMapAndErrorTextsAreTheDefaults)
{
    // A file without the section reads as English.
    const IniFile file = Shipped("English.lng");
    for (const MapTextKey& key : MapTextKeys())
        EXPECT_EQ(file.Read(section::FieldMap, key.Key, ""), key.Default) << key.Key;
    for (const ErrorTextKey& key : ErrorTextKeys())
        EXPECT_EQ(file.Read(section::ErrorString, key.Key, ""), key.Default) << key.Key;
}

TEST(ShippedLanguages, NamesAreDistinctAndEnglishIsAmongThem)
{
    std::set<std::string> names;
    for (const char* file : ShippedFiles) names.insert(ReadLanguageName(Shipped(file)));
    EXPECT_EQ(names, (std::set<std::string>{"Deutsch", "English", "Nederlands"}));
}

} // namespace
} // namespace ferrano
