/*
 * Tests how language files are found and chosen. LanguageDirectory writes files into a scratch
 * directory and calls ScanLanguageFiles. The scan lists each usable .lng file by its language
 * name, picks one by a stored name, and returns the chosen file already parsed. ChooseLanguage is
 * tested on plain lists for its order of preference. ChooseNamedLanguage is tested against the
 * FERRANO_LANGUAGES_DIR directory for choosing by menu name or file name, and for the message it
 * gives when it refuses.
 */
#include "lang/LanguageScan.h"

#include "ScratchDirectory.h"
#include "lang/LanguageFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <utility>

namespace ferrano {
namespace {

namespace fs = std::filesystem;

class LanguageDirectory : public test::ScratchDirectory {
protected:
    void File(const std::string& name, const std::string& contents)
    {
        // Binary mode keeps the bytes exactly as given.
        std::ofstream(m_directory / name, std::ios::binary) << contents;
    }
    void Language(const std::string& fileName, const std::string& languageName)
    {
        // Writes the least a file needs to be listed: a LANGUAGE section with a non-empty
        // languagename.
        File(fileName, "[LANGUAGE]\nlanguagename=" + languageName + "\n");
    }

    // An empty stored name means no language was chosen before.
    ScannedLanguages Scan(std::string_view storedName = "") const { return ScanLanguageFiles(m_directory, storedName); }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const TLangInfo& info : Scan().List.Languages) names.push_back(info.LanguageName);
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

    // Listed are files ending in .lng in any letter case, including names with a leading dot, that
    // hold a non-empty languagename in LANGUAGE. Other extensions, an empty name, a name in the
    // wrong section, an empty file and a directory are all left out. The order follows file names
    // (".hidden", "A", "b"), not language names, which would put Hidden last.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Hidden", "Alpha upper", "Beta"}));
    const std::vector<TLangInfo> languages = Scan().List.Languages;
    // FileName holds the full path inside the scanned directory.
    EXPECT_EQ(fs::path(languages[2].FileName), m_directory / "b.lng");
}

TEST_F(LanguageDirectory, NothingUsable)
{
    fs::create_directories(m_directory / "only-a-folder.lng");
    // Both a directory with nothing usable and a directory that does not exist give an empty list,
    // an index of -1 and an empty ChosenFile, even with a stored name.
    for (const fs::path& directory : {m_directory, m_directory / "missing"}) {
        const ScannedLanguages scan = ScanLanguageFiles(directory, "English");
        EXPECT_TRUE(scan.List.Languages.empty());
        EXPECT_EQ(scan.List.LanguageIndex, -1);
        EXPECT_EQ(scan.ChosenFile.Value("LANGUAGE", "languagename"), std::nullopt);
    }
}

TEST_F(LanguageDirectory, UnreadableFileIsSkipped)
{
    Language("a.lng", "Alpha");
    Language("b.lng", "Beta");
    fs::permissions(m_directory / "b.lng", fs::perms::none);
    // With all permissions removed the file cannot be opened, unless the process may read any
    // file. In that case the test cannot show anything and is skipped.
    if (std::ifstream(m_directory / "b.lng").good()) GTEST_SKIP() << "running with rights that read any file";
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha"}));
}

// Anything larger than a language file is not read: a sparse file of one
// byte above the limit, which starts like a language file, is not listed.
TEST_F(LanguageDirectory, OversizedFileIsSkipped)
{
    Language("a.lng", "Alpha");
    Language("huge.lng", "Huge");
    // The file starts as a valid language file and is padded with zeros to one byte above the
    // limit, so only its size keeps it off the list.
    fs::resize_file(m_directory / "huge.lng", IniFile::MaxFileSize + 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha"}));
}

// The start applies the file the scan read, so it is read once: an edit
// after the scan plays no part in the start.
TEST_F(LanguageDirectory, ChosenFileComesWithTheScan)
{
    const auto write = [&](const std::string& title) {
        File("a.lng", "[LANGUAGE]\nlanguagename=Alpha\n[MAINFORM]\ntitle=Alpha " + title + "\n");
        File("e.lng", "[LANGUAGE]\nlanguagename=English\n[MAINFORM]\ntitle=English " + title + "\n");
    };
    // In the first pass nothing is stored, so English is taken. In the second pass the stored name
    // Alpha wins.
    for (const auto& [stored, chosen] : {std::pair{"", "English"}, std::pair{"Alpha", "Alpha"}}) {
        write("as scanned");
        const ScannedLanguages scan = Scan(stored);
        // The files are rewritten after the scan. ChosenFile must still hold "as scanned", which
        // shows that the scan's own parsed copy is what gets applied.
        write("edited");
        ASSERT_NE(scan.List.Current(), nullptr);
        EXPECT_EQ(scan.List.Current()->LanguageName, chosen);
        EXPECT_EQ(scan.ChosenFile.Value("MAINFORM", "title"), std::string(chosen) + " as scanned");
    }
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
    // Each entry gets a file name made from its language name. Only the names matter to
    // ChooseLanguage, which returns an index, or -1 for an empty list.
    for (const std::string& name : GetParam().languages) languages.push_back({name, name + ".lng"});
    EXPECT_EQ(ChooseLanguage(languages, GetParam().stored), GetParam().chosen);
}

// The rules shown by the rows: an exact stored match wins and, among duplicates, the last one.
// Without one, the first exact "English" is taken, and without that, the first entry.
INSTANTIATE_TEST_SUITE_P(
    LanguageScan, LanguageChoice,
    testing::Values(
        ChoiceRow{"None", {}, "English", -1}, ChoiceRow{"StoredAfterEnglish", {"English", "Deutsch"}, "Deutsch", 1},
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

// ---- A language asked for by name ---------------------------------------------------

struct NamedRow {
    const char* name;
    QString requested;
    std::string stored;
    std::string chosen; // empty: refused
};

class NamedLanguageChoice : public testing::TestWithParam<NamedRow> {};

TEST_P(NamedLanguageChoice, TakesTheNamedOrTheStoredLanguage)
{
    const NamedRow& row = GetParam();
    // The refusal message must list Deutsch, English and Nederlands, so these rows expect exactly
    // those three files in that directory.
    const NamedLanguage language = ChooseNamedLanguage(FERRANO_LANGUAGES_DIR, row.requested, row.stored);
    if (row.chosen.empty()) {
        EXPECT_FALSE(language.Texts);
        EXPECT_EQ(language.Error.toStdString(),
                  "Unknown language '" + row.requested.toStdString()
                      + "'; the languages beside the program are: Deutsch, English, Nederlands.");
        return;
    }
    ASSERT_TRUE(language.Texts) << language.Error.toStdString();
    EXPECT_EQ(language.Name, row.chosen);
    // The chosen texts are compared with a direct read of the language's own file, so the named
    // language must be loaded from that file.
    const LanguageTexts shipped =
        ReadLanguage(IniFile::Load(fs::path(FERRANO_LANGUAGES_DIR) / (row.chosen + ".lng"))).Texts;
    EXPECT_EQ(language.Texts->TextTable, shipped.TextTable);
}

// A request may be a menu name, or a file name with or without ".lng", matched exactly including
// case. An empty request falls back to the stored name, then to English. An unknown name is
// refused even when a usable stored name exists.
INSTANTIATE_TEST_SUITE_P(
    LanguageScan, NamedLanguageChoice,
    testing::Values(NamedRow{"ByMenuName", "Nederlands", "English", "Nederlands"},
                    NamedRow{"ByFileName", "Deutsch.lng", "", "Deutsch"},
                    NamedRow{"ByFileNameWithoutExtension", "Deutsch", "", "Deutsch"},
                    NamedRow{"StoredWhenNoneNamed", "", "Nederlands", "Nederlands"},
                    NamedRow{"EnglishWhenNothingStored", "", "", "English"},
                    NamedRow{"UnknownName", "Klingon", "Deutsch", ""}, NamedRow{"NamesAreExact", "deutsch", "", ""}),
    [](const testing::TestParamInfo<NamedRow>& info) { return std::string(info.param.name); });

TEST_F(LanguageDirectory, WithoutLanguageFilesNoNamedLanguage)
{
    // A directory with no language file gives its own error, even though a stored name is given.
    const NamedLanguage language = ChooseNamedLanguage(m_directory, {}, "English");
    EXPECT_FALSE(language.Texts);
    EXPECT_EQ(language.Error, "No language files found.");
}

} // namespace
} // namespace ferrano
