#pragma once

// The example designs shipped in examples/, and the shipped languages, as
// the tests of the command line read them in-process.

#include "core/NumberText.h"
#include "design/DesignFile.h"
#include "lang/IniFile.h"
#include "lang/LanguageFile.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <string>

namespace ferrano::test {

inline QString ExamplePath(const std::string& name)
{
    return QString::fromStdString(std::string(FERRANO_EXAMPLES_DIR) + '/' + name);
}

inline CalcSettings ExampleDesign(const std::string& name)
{
    const DesignReadResult read = LoadDesign(ExamplePath(name));
    EXPECT_TRUE(read.Settings) << name;
    return read.Settings.value_or(CalcSettings{});
}

inline LanguageTexts ShippedLanguage(const std::string& fileName)
{
    return ReadLanguage(IniFile::Load(std::filesystem::path(FERRANO_LANGUAGES_DIR) / fileName)).Texts;
}

// The numbers of the "C" locale, which the program's child processes run in.
inline NumberLocale PlainLocale()
{
    return {".", ","};
}

} // namespace ferrano::test
