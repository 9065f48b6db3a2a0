#pragma once

// Finding the language files beside the executable and choosing the one to
// apply at start.

#include "lang/TextTables.h"

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace ferrano {

// Every regular file in directory whose name ends in ".lng" (in any letter
// case, as on the platform the files come from; hidden and read-only files
// included) and whose languagename is not empty. Folders named like a
// language file and files that cannot be read are skipped. The files are
// listed by name in byte order, so the menu reads the same at every start
// whatever order the file system keeps.
std::vector<TLangInfo> ScanLanguageFiles(const std::filesystem::path& directory);

// The language to apply at start: the last one whose name equals the stored
// name exactly, else the first named exactly "English", else the first.
// -1 when there is none.
int ChooseLanguage(std::span<const TLangInfo> languages, std::string_view storedName);

} // namespace ferrano
