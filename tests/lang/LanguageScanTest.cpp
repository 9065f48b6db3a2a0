#include "lang/LanguageScan.h"

#include "ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace ferrano {
namespace {

namespace fs = std::filesystem;

class LanguageDirectory : public test::ScratchDirectory {
protected:

    void File(const std::string& name, const std::string& contents)
    {
        std::ofstream(m_directory / name, std::ios::binary) << contents;
    }
    void Language(const std::string& fileName, const std::string& languageName)
    {
        File(fileName, "[LANGUAGE]\nlanguagename=" + languageName + "\n");
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const TLangInfo& info : ScanLanguageFiles(m_directory)) names.push_back(info.LanguageName);
        return names;
    }

};

TEST_F(LanguageDirectory, ListsUsableFilesByName)
{
    Language("b.lng", "Beta");
    Language("A.LNG", "Alpha upper");
    Language(".hidden.lng", "Hidden");
    Language("c.lng.bak", "Backup");
    Language("c.txt", "Text");
    File("empty.lng", "[LANGUAGE]\nlanguagename=\n");
    File("nosection.lng", "[MAINFORM]\nlanguagename=Wrong section\n");
    File("blank.lng", "");
    fs::create_directories(m_directory / "folder.lng");

    EXPECT_EQ(Names(), (std::vector<std::string>{"Hidden", "Alpha upper", "Beta"}));
    const std::vector<TLangInfo> languages = ScanLanguageFiles(m_directory);
    EXPECT_EQ(fs::path(languages[2].FileName), m_directory / "b.lng");
}

TEST_F(LanguageDirectory, NothingUsable)
{
    fs::create_directories(m_directory / "only-a-folder.lng");
    EXPECT_TRUE(ScanLanguageFiles(m_directory).empty());
    EXPECT_TRUE(ScanLanguageFiles(m_directory / "missing").empty());
}

TEST_F(LanguageDirectory, UnreadableFileIsSkipped)
{
    Language("a.lng", "Alpha");
    Language("b.lng", "Beta");
    fs::permissions(m_directory / "b.lng", fs::perms::none);
    if (std::ifstream(m_directory / "b.lng").good()) GTEST_SKIP() << "running with rights that read any file";
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha"}));
}

struct ChoiceRow {
    const char* name;
    std::vector<std::string> languages;
    const char* stored;
    int chosen;

    friend std::ostream& operator<<(std::ostream& out, const ChoiceRow& row) { return out << row.name; }
};

class LanguageChoice : public testing::TestWithParam<ChoiceRow> {};

TEST_P(LanguageChoice, StoredThenEnglishThenFirst)
{
    std::vector<TLangInfo> languages;
    for (const std::string& name : GetParam().languages) languages.push_back({name, name + ".lng"});
    EXPECT_EQ(ChooseLanguage(languages, GetParam().stored), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    LanguageScan, LanguageChoice,
    testing::Values(
        ChoiceRow{"None", {}, "English", -1},
        ChoiceRow{"StoredAfterEnglish", {"English", "Deutsch"}, "Deutsch", 1},
        ChoiceRow{"StoredBeforeEnglish", {"Deutsch", "English"}, "Deutsch", 0},
        ChoiceRow{"NoStoredValueTakesEnglish", {"Deutsch", "English"}, "", 1},
        ChoiceRow{"UnknownStoredTakesEnglish", {"Deutsch", "English"}, "Français", 1},
        ChoiceRow{"NoEnglishTakesFirst", {"Deutsch", "Nederlands"}, "Français", 0},
        // Names are compared exactly, letter case included.
        ChoiceRow{"StoredCaseDiffers", {"Deutsch", "deutsch", "English"}, "DEUTSCH", 2},
        ChoiceRow{"EnglishCaseDiffers", {"Deutsch", "english"}, "", 0},
        // Duplicates: the last stored one, but the first English one.
        ChoiceRow{"DuplicateStored", {"Deutsch", "English", "Deutsch"}, "Deutsch", 2},
        ChoiceRow{"DuplicateEnglish", {"Deutsch", "English", "English"}, "Nederlands", 1},
        ChoiceRow{"StoredEnglishDuplicate", {"English", "Deutsch", "English"}, "English", 2}),
    [](const testing::TestParamInfo<ChoiceRow>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ferrano
