/*
 * Tests how ReadLanguage, ReadHelpText and ReadLanguageName turn a parsed IniFile into the
 * program's texts. Each test builds a file with IniFile::Parse and checks entries of
 * LanguageTexts. The checks cover which keys fall back to built-in English defaults, which stay
 * empty, how one key name fills different slots in different sections, how numbered help lines are
 * joined, and how a second read replaces the first.
 */
#include "lang/LanguageFile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ferrano {
namespace {

// Returns nullopt when the key is absent, so a test can tell a caption that was never given from
// one given as empty.
std::optional<std::string> CaptionFor(const LanguageContent& content, std::string_view key)
{
    const auto& captions = content.Texts.MainFormCaptions;
    const auto it = captions.find(key);
    if (it == captions.end()) return std::nullopt;
    return it->second;
}

TEST(LanguageFile, MissingKeysGiveTheirDefaults)
{
    // A file holding only its language name leaves every other text at its default or empty.
    const LanguageContent content = ReadLanguage(IniFile::Parse("[LANGUAGE]\nlanguagename=Bare\n"));
    const LanguageTexts& texts = content.Texts;
    EXPECT_EQ(texts.ApplicationTitle, "Ferrano calculation");
    EXPECT_EQ(texts.DialogTexts[dialog::TabWord], "Loop");
    EXPECT_EQ(texts.DialogTexts[dialog::PointPattern], "Field intensity at point %g/%g is %g mA/m");
    EXPECT_EQ(texts.DialogTexts[dialog::CoordsInstruction], "Fill in all the angular points in meters:");
    EXPECT_EQ(texts.DialogTexts[dialog::CoordsCaptionLoop1], "Co-ordinates of loop 1");
    EXPECT_EQ(texts.DialogTexts[dialog::CoordsCaptionLoop2], "Co-ordinates of loop 2");
    EXPECT_EQ(texts.DialogTexts[dialog::AngularPointXPattern], "Angular point %u:     X:");
    EXPECT_EQ(texts.DialogTexts[dialog::AngularPointY], "Y:");
    EXPECT_EQ(texts.DialogTexts[dialog::OkButton], "&OK");
    EXPECT_EQ(texts.DialogTexts[dialog::CancelButton], "Cancel");
    EXPECT_EQ(texts.DialogTexts[dialog::PrintTitle], "Calculation for Ferrano");
    EXPECT_EQ(texts.TextTable[text::ReportCaption], "Field Intensity");
    EXPECT_EQ(texts.TextTable[text::ReportFileMenu], "&File");
    EXPECT_EQ(texts.TextTable[text::ReportSelectAll], "Select &All");
    EXPECT_EQ(texts.TextTable[text::ReportSelectColor], "Selec&t Color...");
    EXPECT_EQ(texts.TextTable[text::VersionWord], "version");
    // No defaults: errors, report lines and help read as empty.
    for (int i = 1; i <= 31; ++i) EXPECT_EQ(texts.TextTable[static_cast<std::size_t>(i)], "") << i;
    for (int i : {text::NotANumber, text::BelowMinimum, text::AboveMaximum, text::HelpText})
        EXPECT_EQ(texts.TextTable[static_cast<std::size_t>(i)], "") << i;
    // Unassigned entries stay empty.
    for (int i = dialog::CancelButton + 1; i < DialogTextsSize; ++i)
        EXPECT_EQ(texts.DialogTexts[static_cast<std::size_t>(i)], "");
    // These TextTable slots have no key mapped to them in the checks above, and they must stay
    // empty.
    for (int i : {54, 61, 65, 90}) EXPECT_EQ(texts.TextTable[static_cast<std::size_t>(i)], "");
    EXPECT_EQ(texts.CloseQuestion.Save, "&Save");
    EXPECT_EQ(texts.CloseQuestion.Cancel, "Cancel");
    // Captions keep the window's own: the window must see them as missing.
    EXPECT_TRUE(content.Texts.MainFormCaptions.empty());
}

TEST(LanguageFile, SameKeyInDifferentSectionsFillsDifferentEntries)
{
    // Each section maps its keys to its own slots. "title" sets ApplicationTitle in MAINFORM but
    // ReportCaption in FIELDFORM. Other MAINFORM keys go into MainFormCaptions under their key
    // name. In FIELDFORM, stringN fills TextTable[N], so string7 lands at index 7.
    const LanguageContent content = ReadLanguage(IniFile::Parse(
        "[MAINFORM]\ntitle=Main\nfieldintensity=Box\nclose=Quit\nfile=Archive\ndate=\n"
        "[FIELDPOINTFORM]\nfieldintensity=At %g/%g: %g\n"
        "[FIELDFORM]\ntitle=Report\nclose=Shut\nfile=Doc\nstring7=Loop %d: %g A\n"
        "[ERRORSTRING]\nerror2=At least %d\n"));
    EXPECT_EQ(content.Texts.ApplicationTitle, "Main");
    EXPECT_EQ(CaptionFor(content, "fieldintensity"), "Box");
    EXPECT_EQ(CaptionFor(content, "close"), "Quit");
    EXPECT_EQ(CaptionFor(content, "file"), "Archive");
    EXPECT_EQ(CaptionFor(content, "date"), ""); // present but empty: not the current caption
    EXPECT_EQ(CaptionFor(content, "help"), std::nullopt);
    EXPECT_EQ(content.Texts.DialogTexts[dialog::PointPattern], "At %g/%g: %g");
    EXPECT_EQ(content.Texts.TextTable[text::ReportCaption], "Report");
    EXPECT_EQ(content.Texts.TextTable[text::ReportClose], "Shut");
    EXPECT_EQ(content.Texts.TextTable[text::ReportFileMenu], "Doc");
    EXPECT_EQ(content.Texts.TextTable[7], "Loop %d: %g A");
    EXPECT_EQ(content.Texts.TextTable[text::BelowMinimum], "At least %d");
}

struct HelpRow {
    const char* name;
    const char* section;
    const char* text;

    friend std::ostream& operator<<(std::ostream& out, const HelpRow& row) { return out << row.name; }
};

class HelpText : public testing::TestWithParam<HelpRow> {};

TEST_P(HelpText, JoinsNumberedLinesWithCarriageReturns)
{
    // ReadHelpText reads helptext1, helptext2 and so on from the HELP section, joining the lines
    // with CR. Per the rows, a gap after helptext1 ends the text, yet a missing helptext1 still
    // gives an empty first line before helptext2. The order of keys in the file and letter case do
    // not matter.
    EXPECT_EQ(ReadHelpText(IniFile::Parse(GetParam().section)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    LanguageFile, HelpText,
    testing::Values(
        HelpRow{"None", "[MAINFORM]\ntitle=x\n", ""}, HelpRow{"OneLine", "[HELP]\nhelptext1=Only\n", "Only"},
        // The first missing number ends the text.
        HelpRow{"GapEnds", "[HELP]\nhelptext1=a\nhelptext2=b\nhelptext4=d\n", "a\rb"},
        // A present empty line adds an empty line and the scan goes on.
        HelpRow{"EmptyLineGoesOn", "[HELP]\nhelptext1=a\nhelptext2=b\nhelptext3=\nhelptext4=d\n", "a\rb\r\rd"},
        HelpRow{"MissingFirstLine", "[HELP]\nhelptext2=b\n", "\rb"},
        HelpRow{"OutOfOrderInFile", "[help]\nHELPTEXT3=c\nhelptext1=a\nhelptext2=b\n", "a\rb\rc"}),
    [](const testing::TestParamInfo<HelpRow>& info) { return std::string(info.param.name); });

TEST(LanguageFile, NothingOfAnEarlierLanguageSurvives)
{
    // The first file fills titles, report strings, an error and help text.
    LanguageTexts tables = ReadLanguage(IniFile::Parse("[MAINFORM]\ntitle=First\nloop=Ring\nversion=release\n["
                                                       "FIELDFORM]\nstring1=First %s\nundo=Back\n"
                                                       "[ERRORSTRING]\nerror1=Bad %s\n[HELP]\nhelptext1=First help\n"))
                               .Texts;
    // Assigning the second read over the first must leave nothing from the first file. Defaults
    // come back and unset slots are empty again, so the result depends on the second file alone.
    tables = ReadLanguage(IniFile::Parse("[LANGUAGE]\nlanguagename=Second\n")).Texts;
    EXPECT_EQ(tables.ApplicationTitle, "Ferrano calculation");
    EXPECT_EQ(tables.DialogTexts[dialog::TabWord], "Loop");
    EXPECT_EQ(tables.TextTable[text::VersionWord], "version");
    EXPECT_EQ(tables.TextTable[1], "");
    EXPECT_EQ(tables.TextTable[text::ReportUndo], "&Undo");
    EXPECT_EQ(tables.TextTable[text::NotANumber], "");
    EXPECT_EQ(tables.TextTable[text::HelpText], "");
}

TEST(LanguageFile, LanguageName)
{
    // The name comes only from languagename in the LANGUAGE section. Section and key ignore case,
    // and the value is trimmed and unquoted. The same key in another section gives an empty name.
    EXPECT_EQ(ReadLanguageName(IniFile::Parse("[language]\nLanguageName = \"Deutsch\" \n")), "Deutsch");
    EXPECT_EQ(ReadLanguageName(IniFile::Parse("[MAINFORM]\nlanguagename=Elsewhere\n")), "");
}

} // namespace
} // namespace ferrano
