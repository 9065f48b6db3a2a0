/*
 * Turns an exception that ended a command into the message to show. For a FormatError from a
 * pattern read from a language file, KeysHoldingText walks every key table in reading order. A
 * KeyFinder records "[section] key" for each value equal to the failing pattern. The language's
 * own patternmisfit pattern is then filled with the file path, the joined keys and the formatter's
 * message. If that pattern does not fit either, the built-in default is used.
 */
#include "lang/FailureMessage.h"

#include "lang/LanguageFile.h"
#include "lang/Pattern.h"
#include "lang/TextConversion.h"

#include <QDir>
#include <QString>

#include <array>
#include <utility>

namespace ferrano {

namespace {

// Keeps only a view of the sought text, so that text must outlive the finder; matches are
// collected in the order Check is called.
class KeyFinder {
public:
    explicit KeyFinder(std::string_view text) : m_text(text) {}

    void Check(std::string_view section, std::string_view key, const std::string& value)
    {
        // Only an exact, byte-for-byte match counts.
        if (value != m_text) return;
        std::string place = "[";
        place.append(section).append("] ").append(key);
        m_keys.push_back(std::move(place));
    }

    // Callable only on an rvalue, so the collected keys are moved out once, at the end, rather
    // than copied.
    std::vector<std::string> Keys() && { return std::move(m_keys); }

private:
    std::string_view m_text;
    std::vector<std::string> m_keys;
};

// Indexes TextTable when the key targets Text, otherwise DialogTexts.
const std::string& TableEntry(const LanguageTexts& texts, const TableKey& key)
{
    return key.Target == TableKey::Table::Text
             ? texts.TextTable[static_cast<std::size_t>(key.Index)]
             : texts.DialogTexts[static_cast<std::size_t>(key.Index)];
}

// Looks up the built-in default by matching the member pointer; an empty view comes back if no key
// targets PatternMisfit.
std::string_view DefaultPatternMisfit()
{
    for (const ErrorTextKey& key : ErrorTextKeys())
        if (key.Target == &ErrorTexts::PatternMisfit) return key.Default;
    return {};
}

// For example, {"[A] x", "[B] y"} becomes "[A] x, [B] y"; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& keys)
{
    std::string joined;
    for (const std::string& key : keys) {
        if (!joined.empty()) joined += ", ";
        joined += key;
    }
    return joined;
}

} // namespace

std::vector<std::string> KeysHoldingText(const LanguageTexts& texts, std::string_view text)
{
    KeyFinder finder(text);
    finder.Check(section::MainForm, "title", texts.ApplicationTitle);
    // A caption is checked only when the language has it; a missing key is skipped, not compared
    // as empty.
    for (const CaptionKey& caption : MainFormCaptionKeys())
        if (const auto found = texts.MainFormCaptions.find(caption.Key); found != texts.MainFormCaptions.end())
            finder.Check(section::MainForm, caption.Key, found->second);
    for (const TableKey& key : TableKeys()) finder.Check(key.Section, key.Key, TableEntry(texts, key));
    // Report strings are numbered from 1 and named "string<n>" in the field form, up to
    // LastReportString.
    for (int n = 1; text::ReportString(n) <= text::LastReportString; ++n)
        finder.Check(section::FieldForm, "string" + std::to_string(n),
                     texts.TextTable[static_cast<std::size_t>(text::ReportString(n))]);
    for (const CloseQuestionKey& key : CloseQuestionKeys())
        finder.Check(section::FieldForm, key.Key, texts.CloseQuestion.*key.Target);
    for (const DesignTextKey& key : DesignTextKeys())
        finder.Check(key.Section, key.Key, texts.DesignTexts[static_cast<std::size_t>(key.Index)]);
    for (const MapTextKey& key : MapTextKeys()) finder.Check(key.Section, key.Key, texts.Map.*key.Target);
    for (const ReportNoteKey& key : ReportNoteKeys()) finder.Check(key.Section, key.Key, texts.ReportNotes.*key.Target);
    for (const ErrorTextKey& key : ErrorTextKeys()) finder.Check(key.Section, key.Key, texts.Errors.*key.Target);
    for (const ElectricsTextKey& key : ElectricsTextKeys())
        finder.Check(key.Section, key.Key, texts.Electrics.*key.Target);
    for (const ElectricsFormTextKey& key : ElectricsFormTextKeys())
        finder.Check(key.Section, key.Key, texts.ElectricsForm.*key.Target);
    for (const EditTextKey& key : EditTextKeys())
        finder.Check(key.Section, key.Key, texts.EditTexts[static_cast<std::size_t>(key.Index)]);
    for (const TextKey& key : TooltipTextKeys())
        if (const auto found = texts.Tooltips.find(key.Key); found != texts.Tooltips.end())
            finder.Check(key.Section, key.Key, found->second);
    for (const MapReadingTextKey& key : MapReadingTextKeys())
        finder.Check(key.Section, key.Key, texts.Map.Reading.*key.Target);
    for (const FloorPlanTextKey& key : FloorPlanTextKeys())
        finder.Check(key.Section, key.Key, texts.FloorPlan.*key.Target);
    for (const MapEditTextKey& key : MapEditTextKeys()) finder.Check(key.Section, key.Key, texts.MapEdit.*key.Target);
    for (const PlanPanelTextKey& key : PlanPanelTextKeys())
        finder.Check(key.Section, key.Key, texts.PlanPanel.*key.Target);
    return std::move(finder).Keys();
}

std::string FailureMessage(const std::exception& error, const LanguageTexts& texts, const NumberLocale& locale)
{
    const auto* misfit = dynamic_cast<const FormatError*>(&error);
    // Only a FormatError carries the pattern, and texts read from no file leave no file to name.
    if (!misfit || texts.FileName.empty()) return error.what();
    const std::vector<std::string> keys = KeysHoldingText(texts, misfit->Pattern());
    // The pattern did not come from these texts, so there is no key to point at.
    if (keys.empty()) return error.what();
    // The pattern's three arguments, in this order: the file path with native separators, the
    // keys, and the formatter's own words.
    const std::array<FormatArg, 3> values = {
        ToUtf8(QDir::toNativeSeparators(FromUtf8(texts.FileName))), Joined(keys), std::string(error.what())};
    try {
        return FormatPattern(texts.Errors.PatternMisfit, values, locale);
    } catch (const FormatError&) {
        return FormatPattern(DefaultPatternMisfit(), values, locale);
    }
}

} // namespace ferrano
