// The message for a failure that ends a command: a pattern of a language
// file that does not fit its values names the file and the text's key.

#include "lang/FailureMessage.h"

#include "ScratchDirectory.h"
#include "core/FloatError.h"
#include "lang/LanguageFile.h"
#include "lang/Pattern.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace ferrano {
namespace {

// One default NumberLocale, shared by every formatting and message call in these tests.
const NumberLocale Locale;

// The message FormatPattern's failure gives for pattern filled with values.
std::string MessageFor(const LanguageTexts& texts, const std::string& pattern, std::vector<FormatArg> values)
{
    // The result is discarded; only the FormatError that the pattern raises for these values
    // matters.
    try {
        (void)FormatPattern(pattern, values, Locale);
    } catch (const FormatError& error) {
        return FailureMessage(error, texts, Locale);
    }
    // Reached only when the pattern fit; the empty result also makes the caller's EXPECT_EQ fail.
    ADD_FAILURE() << "no FormatError for " << pattern;
    return {};
}

class PatternMisfit : public test::ScratchDirectory {
protected:
    LanguageTexts Read(const std::string& contents)
    {
        // Each call rewrites Broken.lng with a LANGUAGE header followed by the given sections.
        std::ofstream(m_directory / "Broken.lng", std::ios::binary) << "[LANGUAGE]\nlanguagename=Broken\n" << contents;
        LanguageTexts texts = ReadLanguage(IniFile::Load(m_directory / "Broken.lng")).Texts;
        // FileName is set after reading, so messages name this path; clearing it yields messages
        // that name no file.
        texts.FileName = (m_directory / "Broken.lng").string();
        return texts;
    }

    std::string File() const { return (m_directory / "Broken.lng").string(); }
};

TEST_F(PatternMisfit, NamesTheLanguageFileAndTheKey)
{
    // Four %g and three values, so the fourth %g has no argument.
    const LanguageTexts texts = Read("[FIELDPOINTFORM]\nfieldintensity=%g/%g: %g mA/m at %g m\n");
    EXPECT_EQ(MessageFor(texts, texts.DialogTexts[dialog::PointPattern], {1.0, 2.0, 3.0}),
              "In the language file " + File()
                  + ", the text [FIELDPOINTFORM] fieldintensity does not fit its values: No argument for format '%g'");
}

TEST_F(PatternMisfit, IsWordedByTheLanguageOrInEnglishWhenThatDoesNotFitEither)
{
    const LanguageTexts german = Read("[FIELDFORM]\nstring16=%d mA/m\n[ERRORSTRING]\n"
                                      "patternmisfit=In der Sprachdatei %s passt der Text %s nicht: %s\n");
    // A %d given the double 1.5 is a type misfit, not a missing argument; the German patternmisfit
    // text fills its three %s with the file, the key and the reason.
    EXPECT_EQ(MessageFor(german, german.TextTable[text::ReportString(16)], {1.5}),
              "In der Sprachdatei " + File()
                  + " passt der Text [FIELDFORM] string16 nicht: Format '%d' invalid or incompatible with argument");

    // Here patternmisfit's own %d %d %d does not fit its values either, so the message falls back
    // to English words.
    const LanguageTexts broken = Read("[FIELDMAP]\nminimum=%s\n[ERRORSTRING]\npatternmisfit=%d %d %d\n");
    EXPECT_EQ(MessageFor(broken, broken.Map.Minimum, {std::int64_t{5}}),
              "In the language file " + File()
                  + ", the text [FIELDMAP] minimum does not fit its values: Format '%s' invalid or incompatible with "
                    "argument");
}

// The map's lowest field is worded by one key only, so a misfit there
// names that key alone.
TEST_F(PatternMisfit, TheMapsMinimumHasAKeyOfItsOwn)
{
    // With no sections given, Map.Minimum keeps its built-in text, which the expected message
    // shows holds %d; 1.5 does not fit it.
    const LanguageTexts texts = Read("");
    EXPECT_EQ(MessageFor(texts, texts.Map.Minimum, {1.5}),
              "In the language file " + File()
                  + ", the text [FIELDMAP] minimum does not fit its values: Format '%d' invalid or incompatible with "
                    "argument");
}

// The same words under two keys: either may be the one that failed.
TEST_F(PatternMisfit, NamesEveryKeyThatHoldsTheText)
{
    // string20 and string21 hold the same words, so a misfit cannot be traced to one of them by
    // its text, and both keys are named in order.
    const LanguageTexts texts = Read("[FIELDFORM]\nstring20=%g %g\nstring21=%g %g\n");
    EXPECT_EQ(MessageFor(texts, texts.TextTable[text::ReportString(21)], {0.5}),
              "In the language file " + File()
                  + ", the text [FIELDFORM] string20, [FIELDFORM] string21 does not fit its values: No argument for "
                    "format '%g'");
}

TEST_F(PatternMisfit, OtherFailuresAndTextsOfNoFileKeepTheirOwnWords)
{
    LanguageTexts texts = Read("[FIELDFORM]\nstring20=%g %g\n");
    // Failures other than FormatError keep their own message, whatever the language file says.
    EXPECT_EQ(FailureMessage(FloatError(FloatFault::InvalidOperation), texts, Locale),
              "Invalid floating point operation");
    EXPECT_EQ(FailureMessage(std::runtime_error("The picture could not be made."), texts, Locale),
              "The picture could not be made.");
    // A pattern that is not one of the language's.
    EXPECT_EQ(MessageFor(texts, "%s %s", {std::string("one")}), "No argument for format '%s'");
    // With no file name, a misfit even in one of the language's own texts gives the bare reason.
    texts.FileName.clear();
    EXPECT_EQ(MessageFor(texts, texts.TextTable[text::ReportString(20)], {0.5}), "No argument for format '%g'");
}

// Every key the language is read from can be found again from its text.
TEST_F(PatternMisfit, EveryKeyOfTheLanguageIsFoundByItsText)
{
    // Every section and key that the reader looks up, as pairs.
    std::vector<std::pair<std::string, std::string>> keys; // section, key
    keys.emplace_back(section::MainForm, "title");
    for (const CaptionKey& key : MainFormCaptionKeys()) keys.emplace_back(section::MainForm, key.Key);
    for (const TableKey& key : TableKeys()) keys.emplace_back(key.Section, key.Key);
    // string1 to string31 of the FieldForm section are listed by number rather than taken from a
    // key table.
    for (int n = 1; n <= 31; ++n) keys.emplace_back(section::FieldForm, "string" + std::to_string(n));
    for (const CloseQuestionKey& key : CloseQuestionKeys()) keys.emplace_back(section::FieldForm, key.Key);
    for (const DesignTextKey& key : DesignTextKeys()) keys.emplace_back(section::DesignFile, key.Key);
    for (const MapTextKey& key : MapTextKeys()) keys.emplace_back(section::FieldMap, key.Key);
    for (const ReportNoteKey& key : ReportNoteKeys()) keys.emplace_back(section::FieldForm, key.Key);
    for (const ErrorTextKey& key : ErrorTextKeys()) keys.emplace_back(section::ErrorString, key.Key);
    for (const ElectricsTextKey& key : ElectricsTextKeys()) keys.emplace_back(section::Electrics, key.Key);
    for (const ElectricsFormTextKey& key : ElectricsFormTextKeys()) keys.emplace_back(section::ElectricsForm, key.Key);
    for (const EditTextKey& key : EditTextKeys()) keys.emplace_back(section::Edit, key.Key);
    for (const TextKey& key : TooltipTextKeys()) keys.emplace_back(section::Tooltips, key.Key);
    for (const MapReadingTextKey& key : MapReadingTextKeys()) keys.emplace_back(section::MapReading, key.Key);
    for (const FloorPlanTextKey& key : FloorPlanTextKeys()) keys.emplace_back(section::FloorPlan, key.Key);
    for (const MapEditTextKey& key : MapEditTextKeys()) keys.emplace_back(section::MapEdit, key.Key);
    // Each key's text names the key: <SECTION key>.
    const auto textOf = [](const std::string& section, const std::string& key) {
        std::string text = "<";
        text.append(section).append(" ").append(key).append(">");
        return text;
    };
    // A section is read where it first stands: each written once.
    std::map<std::string, std::string> sections;
    // The std::map groups keys by section and writes the sections in name order; each section
    // heads exactly one block.
    for (const auto& [section, key] : keys)
        sections[section].append(key).append("=").append(textOf(section, key)).append("\n");
    std::string contents;
    for (const auto& [section, lines] : sections) contents.append("[").append(section).append("]\n").append(lines);
    const LanguageTexts texts = Read(contents);
    for (const auto& [section, key] : keys) {
        std::string named = "[";
        named.append(section).append("] ").append(key);
        // Each distinct text must lead back to its own key alone; if two keys filled the same
        // field, one of the texts would be found under no key.
        EXPECT_EQ(KeysHoldingText(texts, textOf(section, key)), std::vector<std::string>{named});
    }
}

} // namespace
} // namespace ferrano
