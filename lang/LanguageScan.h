#pragma once

// Finding the language files beside the executable and choosing the one to
// apply at start.

#include "lang/IniFile.h"
#include "lang/TextTables.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ferrano {

// What the scan at start found.
struct ScannedLanguages {
    // Every usable language, and the index of the one to apply (-1 when
    // there is none).
    LanguageList List;
    // The chosen language's file as the scan read it (empty when there is
    // none): applying the language at start needs no second reading. Later
    // choices from the menu read their file afresh, since the user may have
    // edited it meanwhile.
    IniFile ChosenFile;
};

// Every regular file in directory whose name ends in ".lng" (in any letter
// case, as on the platform the files come from; hidden and read-only files
// included) and whose languagename is not empty, each read once. Folders
// named like a language file and files that cannot be read or are larger
// than IniFile::MaxFileSize are skipped. The files are listed by name in
// byte order, so the menu reads the same at every start whatever order the
// file system keeps. The choice is ChooseLanguage's.
ScannedLanguages ScanLanguageFiles(const std::filesystem::path& directory, std::string_view storedName);

// The language to apply at start: the last one whose name equals the stored
// name exactly, else the first named exactly "English", else the first.
// -1 when there is none.
int ChooseLanguage(std::span<const TLangInfo> languages, std::string_view storedName);

// A language asked for by name, as the command line does: the one named
// (its name as the Language menu shows it, or its file's name with or
// without ".lng"), else the stored choice as at start-up.
struct NamedLanguage {
    std::optional<LanguageTexts> Texts; // none: Error says why
    std::string Name;                   // the languagename of the chosen file
    QString Error;
};
NamedLanguage ChooseNamedLanguage(const std::filesystem::path& directory, const QString& requested,
                                  const std::string& storedName);

} // namespace ferrano
