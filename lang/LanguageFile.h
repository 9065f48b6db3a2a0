#pragma once

// The texts of one language file: which section and key fills which entry
// of the text tables, with the English default passed for a missing key.

#include "core/ProductInfo.h"
#include "lang/IniFile.h"
#include "lang/TextTables.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ferrano {

// Section names as they stand in language files (matched without regard to case).
namespace section {
inline constexpr std::string_view Language = "LANGUAGE";
inline constexpr std::string_view MainForm = "MAINFORM";
inline constexpr std::string_view FieldPointForm = "FIELDPOINTFORM";
inline constexpr std::string_view CoordsForm = "COORDSFORM";
inline constexpr std::string_view ErrorString = "ERRORSTRING";
inline constexpr std::string_view FieldForm = "FIELDFORM";
inline constexpr std::string_view Help = "HELP";
inline constexpr std::string_view DesignFile = "DESIGNFILE";
inline constexpr std::string_view FieldMap = "FIELDMAP";
} // namespace section

// The title a file without one gives the program: the name it is known by.
inline constexpr std::string_view DefaultApplicationTitle = ProgramName;

// A main-window caption set from section MAINFORM; which control each one
// captions is the window's own business.
struct CaptionKey {
    std::string_view Key;
};

// In the order the captions are applied.
std::span<const CaptionKey> MainFormCaptionKeys();

// A table entry filled from a key, with the default passed for a missing key.
struct TableKey {
    std::string_view Section;
    std::string_view Key;
    std::string_view Default;
    enum class Table { Text, Dialog } Target;
    int Index;
};

// Every fixed-index entry of TextTable and DialogTexts, in reading order;
// string1 to string31, error1 to error3 and the help text come on top.
std::span<const TableKey> TableKeys();

// The keys of section FIELDFORM that word the question before a report
// with unsaved edits closes, with their English defaults.
struct CloseQuestionKey {
    std::string_view Key;
    std::string_view Default;
    std::string CloseQuestionTexts::*Target;
};
std::span<const CloseQuestionKey> CloseQuestionKeys();

// The keys of section DESIGNFILE, with their English defaults and the
// kinds of the values each pattern takes.
struct DesignTextKey {
    std::string_view Key;
    std::string_view Default;
    int Index;                  // into LanguageTexts::DesignTexts
    std::string_view Arguments; // one letter per value: s text, d whole number
};
std::span<const DesignTextKey> DesignTextKeys();
// The keys of section FIELDMAP, with their English defaults.
struct MapTextKey {
    std::string_view Key;
    std::string_view Default;
    std::string MapTexts::*Target;
};
std::span<const MapTextKey> MapTextKeys();

// The keys of section ERRORSTRING beyond error1 to error3, with their
// English defaults and the kinds of the values each pattern takes.
struct ErrorTextKey {
    std::string_view Key;
    std::string_view Default;
    std::string ErrorTexts::*Target;
    std::string_view Arguments; // one letter per value: s text
};
std::span<const ErrorTextKey> ErrorTextKeys();

struct LanguageContent {
    LanguageTexts Texts;
};

// Reads every text of a language. Every entry is assigned anew, so nothing
// of a language applied earlier can survive in the tables.
LanguageContent ReadLanguage(const IniFile& file);

// The help text: helptext1, then helptext2, helptext3, ... each after a
// carriage return, up to the first missing number.
std::string ReadHelpText(const IniFile& file);

// The languagename of section LANGUAGE, empty when missing.
std::string ReadLanguageName(const IniFile& file);

} // namespace ferrano
