#pragma once

// The words for what went wrong with a design file, from the applied
// language: each names the file and, where there is one, the offending key
// or byte position.

#include "core/NumberText.h"
#include "design/DesignFile.h"
#include "lang/TextTables.h"

#include <QString>

#include <string>

namespace ferrano {

// Why the design at path was refused. Throws FormatError when the
// language's pattern does not fit its values.
std::string DesignErrorMessage(const DesignError& error, const QString& path, const LanguageTexts& texts,
                               const NumberLocale& locale);

// The design could not be saved at path, for the system's reason.
std::string DesignSaveFailureMessage(const QString& path, const QString& reason, const LanguageTexts& texts,
                                     const NumberLocale& locale);

// A recent design that is gone.
std::string MissingRecentDesignMessage(const QString& path, const LanguageTexts& texts, const NumberLocale& locale);

} // namespace ferrano
