#pragma once

// Every translated text of the program, filled by applying a language file,
// and the list of languages found beside the executable. All texts are
// UTF-8 and empty until the first language is applied.

#include <array>
#include <string>
#include <vector>

namespace ferrano {

inline constexpr int TextTableSize = 93;
inline constexpr int DialogTextsSize = 30;

// Entries of TextTable with a fixed role.
namespace text {
inline constexpr int ReportCaption = 0;
inline constexpr int FirstReportString = 1;  // string1 ... string31 -> 1 ... 31
inline constexpr int LastReportString = 31;
inline constexpr int FirstReportMenu = 32;   // report window menus and commands, 32 ... 53
inline constexpr int LastReportMenu = 53;
inline constexpr int NotANumber = 62;        // error1: one text, the rejected text
inline constexpr int BelowMinimum = 63;      // error2: one integer, the minimum
inline constexpr int AboveMaximum = 64;      // error3: one integer, the maximum
inline constexpr int VersionWord = 91;
inline constexpr int HelpText = 92;          // lines separated by a carriage return
} // namespace text

// Entries of DialogTexts; 9 to 29 are never assigned.
namespace dialog {
inline constexpr int TabWord = 0;
inline constexpr int PointPattern = 1;       // three doubles: X, Y, field in mA/m
inline constexpr int CoordsCaptionLoop1 = 2;
inline constexpr int CoordsCaptionLoop2 = 3;
inline constexpr int CoordsInstruction = 4;
inline constexpr int AngularPointXPattern = 5; // one integer, the row number from 1
inline constexpr int AngularPointY = 6;
inline constexpr int OkButton = 7;
inline constexpr int PrintTitle = 8;
} // namespace dialog

// The question a report window asks before closing with unsaved edits.
struct CloseQuestionTexts {
    std::string Question;
    std::string Save;
    std::string Discard;
    std::string Cancel;
};

// The texts one language file supplies.
struct LanguageTexts {
    std::array<std::string, TextTableSize> TextTable;
    std::array<std::string, DialogTextsSize> DialogTexts;
    std::string ApplicationTitle;
    CloseQuestionTexts CloseQuestion;
};

// One language file found beside the executable.
struct TLangInfo {
    std::string LanguageName; // the file's languagename: menu caption and stored choice
    std::string FileName;     // full path of the file
};

struct LanguageList {
    std::vector<TLangInfo> Languages; // in the order the scan found them
    int LanguageIndex = -1;           // the applied language; -1 until one is chosen

    const TLangInfo* Current() const;
};

} // namespace ferrano
