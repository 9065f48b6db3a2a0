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
inline constexpr std::string_view ElectricsForm = "ELECTRICSFORM";
inline constexpr std::string_view Electrics = "ELECTRICS";
inline constexpr std::string_view Edit = "EDIT";
inline constexpr std::string_view Tooltips = "TOOLTIPS";
inline constexpr std::string_view MapReading = "MAPREADING";
inline constexpr std::string_view FloorPlan = "FLOORPLAN";
inline constexpr std::string_view MapEdit = "MAPEDIT";
inline constexpr std::string_view PlanPanel = "PLANPANEL";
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

// A text of the sections added since the first language files (DESIGNFILE,
// FIELDMAP, and the later MAINFORM captions, FIELDFORM report notes and
// ERRORSTRING messages), in one form: where it stands,
// its English default, and the values its pattern takes, one letter each:
// s text, d whole number, g decimal number; none for a plain text.
struct TextKey {
    std::string_view Section;
    std::string_view Key;
    std::string_view Default;
    std::string_view Arguments;
};

// Every such text, section by section, in reading order.
std::vector<TextKey> AddedTextKeys();

// The texts of section DESIGNFILE and the entries they fill.
struct DesignTextKey : TextKey {
    int Index; // into LanguageTexts::DesignTexts
};
std::span<const DesignTextKey> DesignTextKeys();

// The texts of section FIELDMAP and the members they fill.
struct MapTextKey : TextKey {
    std::string MapTexts::*Target;
};
std::span<const MapTextKey> MapTextKeys();

// The captions of section MAINFORM added with the design files and the
// field map; MainFormCaptionKeys() lists them after the first ones.
std::span<const TextKey> AddedCaptionKeys();

// The texts of section FIELDFORM for the report's lines where no grid point
// is above 69 mA/m, and the members they fill.
struct ReportNoteKey : TextKey {
    std::string ReportNoteTexts::*Target;
};
std::span<const ReportNoteKey> ReportNoteKeys();

// The texts of section ERRORSTRING beyond error1 to error3, and the members
// they fill.
struct ErrorTextKey : TextKey {
    std::string ErrorTexts::*Target;
};
std::span<const ErrorTextKey> ErrorTextKeys();

// The texts of section ELECTRICSFORM and the members they fill.
struct ElectricsFormTextKey : TextKey {
    std::string ElectricsFormTexts::*Target;
};
std::span<const ElectricsFormTextKey> ElectricsFormTextKeys();

// The texts of section ELECTRICS (the loops' electrics as worded for the
// window, the plot and the page) and the members they fill.
struct ElectricsTextKey : TextKey {
    std::string ElectricsTexts::*Target;
};
std::span<const ElectricsTextKey> ElectricsTextKeys();

// The texts of section EDIT and the entries they fill.
struct EditTextKey : TextKey {
    int Index; // into LanguageTexts::EditTexts
};
std::span<const EditTextKey> EditTextKeys();
// The tooltips of section TOOLTIPS, each filling the entry of its key in
// LanguageTexts::Tooltips; plain texts, no patterns.
std::span<const TextKey> TooltipTextKeys();

// The texts of section MAPREADING and the members of MapTexts::Reading they fill.
struct MapReadingTextKey : TextKey {
    std::string MapReadingTexts::*Target;
};
std::span<const MapReadingTextKey> MapReadingTextKeys();
// The texts of section FLOORPLAN and the members they fill.
struct FloorPlanTextKey : TextKey {
    std::string FloorPlanTexts::*Target;
};
std::span<const FloorPlanTextKey> FloorPlanTextKeys();
// The texts of section MAPEDIT and the members they fill.
struct MapEditTextKey : TextKey {
    std::string MapEditTexts::*Target;
};
std::span<const MapEditTextKey> MapEditTextKeys();
// The texts of section PLANPANEL and the members they fill.
struct PlanPanelTextKey : TextKey {
    std::string PlanPanelTexts::*Target;
};
std::span<const PlanPanelTextKey> PlanPanelTextKeys();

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
