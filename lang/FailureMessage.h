#pragma once

// The words for a failure that ends a command. A pattern of a language file
// that does not fit the values it is given is the translator's to mend, so
// its message says which file and which text it is.

#include "core/NumberText.h"
#include "lang/TextTables.h"

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace ferrano {

// Every text of texts that is exactly text, as "[SECTION] key" the way a
// language file writes it, in the order the language is read.
std::vector<std::string> KeysHoldingText(const LanguageTexts& texts, std::string_view text);

// The message for error, which ended a command worded by texts. A pattern
// of texts that does not fit its values (FormatError) gives texts's
// patternmisfit: the language file, the text's key (every key that holds
// that text, should several) and the formatter's words; the English
// default when patternmisfit does not fit either. Any other failure, or a
// pattern not found in texts or texts read from no file, gives the
// failure's own words.
std::string FailureMessage(const std::exception& error, const LanguageTexts& texts, const NumberLocale& locale);

} // namespace ferrano
