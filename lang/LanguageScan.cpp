/*
 * Lists the ".lng" files of a directory in name order, loads each and keeps those whose language
 * name is not empty, then picks the one to apply at start. The scan keeps the chosen file's loaded
 * contents so that applying it needs no second reading. ChooseNamedLanguage builds on the scan to
 * answer a request by language name, file name or file stem. It reports failure as message text in
 * its result rather than by throwing.
 */
#include "lang/LanguageScan.h"

#include "lang/LanguageFile.h"
#include "lang/TextConversion.h"
#include "lang/Utf8.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

namespace ferrano {

namespace {

bool HasLanguageExtension(const std::filesystem::path& path)
{
    const std::string extension = Utf8FromPath(path.extension());
    // Compares ".lng" by OR-ing each byte with 0x20, so ".LnG" matches: 'L' (0x4C) | 0x20 is 'l'.
    return extension.size() == 4 && extension[0] == '.'
        && std::equal(extension.begin() + 1, extension.end(), "lng", [](char a, char b) { return (a | 0x20) == b; });
}

std::vector<std::filesystem::path> LanguageFilePaths(const std::filesystem::path& directory)
{
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    // Passing an error_code means a directory that cannot be opened or read just ends the listing
    // early, and the scan finds no languages.
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        // The extension is tested first, so only candidate files cost a status query; a failed
        // query returns false and skips the entry.
        if (HasLanguageExtension(it->path()) && it->is_regular_file(typeError)) paths.push_back(it->path());
    }
    // Compares native file names, so the order does not depend on the order the directory returns
    // its entries in.
    std::sort(paths.begin(), paths.end(),
              [](const auto& a, const auto& b) { return a.filename().native() < b.filename().native(); });
    return paths;
}

// The file name of a language without ".lng", in any letter case.
QString LanguageFileStem(const std::string& fileName)
{
    QString name = QFileInfo(FromUtf8(fileName)).fileName();
    // Example: "Deutsch.LNG" becomes "Deutsch"; a name without the extension stays whole.
    if (name.endsWith(QStringLiteral(".lng"), Qt::CaseInsensitive)) name.chop(4);
    return name;
}

int FindLanguage(const std::vector<TLangInfo>& languages, const QString& requested)
{
    // The name the menu shows first: a file name only when no language is
    // called that.
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (FromUtf8(languages[i].LanguageName) == requested) return static_cast<int>(i);
    // Reached only when no language name matched; both the full file name and the stem compare
    // case-sensitively.
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const QString fileName = QFileInfo(FromUtf8(languages[i].FileName)).fileName();
        if (fileName == requested || LanguageFileStem(languages[i].FileName) == requested) return static_cast<int>(i);
    }
    return -1;
}

LanguageTexts TextsOf(const IniFile& file, const TLangInfo& language)
{
    // FileName is set so that messages about a misfit pattern can name the file.
    LanguageTexts texts = ReadLanguage(file).Texts;
    texts.FileName = language.FileName;
    return texts;
}

QString LanguageNames(const std::vector<TLangInfo>& languages)
{
    QStringList names;
    for (const TLangInfo& language : languages) names << FromUtf8(language.LanguageName);
    return names.join(QStringLiteral(", "));
}

} // namespace

ScannedLanguages ScanLanguageFiles(const std::filesystem::path& directory, std::string_view storedName)
{
    ScannedLanguages scan;
    std::vector<IniFile> files; // one per listed language, until the choice is made
    for (const std::filesystem::path& path : LanguageFilePaths(directory)) {
        IniFile file = IniFile::Load(path);
        std::string name = ReadLanguageName(file);
        // Nameless files are skipped before either push, so files and Languages stay parallel and
        // the chosen index selects its own file.
        if (name.empty()) continue;
        scan.List.Languages.push_back({std::move(name), Utf8FromPath(path)});
        files.push_back(std::move(file));
    }
    scan.List.LanguageIndex = ChooseLanguage(scan.List.Languages, storedName);
    if (scan.List.LanguageIndex >= 0)
        scan.ChosenFile = std::move(files[static_cast<std::size_t>(scan.List.LanguageIndex)]);
    return scan;
}

int ChooseLanguage(std::span<const TLangInfo> languages, std::string_view storedName)
{
    int chosen = -1;
    for (int i = 0; i < static_cast<int>(languages.size()); ++i) {
        const std::string& name = languages[static_cast<std::size_t>(i)].LanguageName;
        // Example: [English, Deutsch, English] with stored "Deutsch" gives 0, then 1, and the
        // second English leaves it at 1. A stored match always overwrites, so the last one wins;
        // English applies only while nothing is chosen yet.
        if ((name == "English" && chosen == -1) || name == storedName) chosen = i;
    }
    if (chosen == -1 && !languages.empty()) chosen = 0;
    return chosen;
}

NamedLanguage ChooseNamedLanguage(const std::filesystem::path& directory, const QString& requested,
                                  const std::string& storedName)
{
    ScannedLanguages scan = ScanLanguageFiles(directory, storedName);
    const std::vector<TLangInfo>& languages = scan.List.Languages;
    // A negative index occurs only when the scan kept no language.
    if (scan.List.LanguageIndex < 0) return {std::nullopt, {}, QStringLiteral("No language files found.")};
    if (requested.isEmpty()) {
        const TLangInfo& stored = languages[static_cast<std::size_t>(scan.List.LanguageIndex)];
        return {TextsOf(scan.ChosenFile, stored), stored.LanguageName, {}};
    }
    const int index = FindLanguage(languages, requested);
    if (index < 0)
        return {std::nullopt,
                {},
                QStringLiteral("Unknown language '%1'; the languages beside the program are: %2.")
                    .arg(requested, LanguageNames(languages))};
    const TLangInfo& language = languages[static_cast<std::size_t>(index)];
    // The requested file is read again even when it is the one the scan already loaded.
    return {TextsOf(IniFile::Load(PathFromUtf8(language.FileName)), language), language.LanguageName, {}};
}

} // namespace ferrano
