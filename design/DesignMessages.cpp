/*
 * Turns refused designs, failed saves and undo steps into sentences in the user's language. Each
 * message is a pattern from LanguageTexts filled by FormatPattern with the number locale, and file
 * paths are shown with the platform's separators. DesignErrorMessage answers whole-file refusals
 * itself and hands key errors to KeyErrorMessage, which adds the allowed values and the loop and
 * point the key belongs to. The rest derives the names a design and its outputs are offered under,
 * and the undo and redo menu texts, whose entries must follow DesignStep::Kind in order from
 * edittext::FirstStep.
 */
#include "design/DesignMessages.h"

#include "core/FieldChecks.h"
#include "files/FileNames.h"
#include "lang/Pattern.h"
#include "lang/TextConversion.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <charconv>
#include <initializer_list>
#include <vector>

namespace ferrano {

namespace {

using Kind = DesignError::Kind;

// The path is converted to native separators before UTF-8, so on Windows "C:/a/b.ferrano" is shown
// as "C:\a\b.ferrano".
std::string FileName(const QString& path)
{
    return ToUtf8(QDir::toNativeSeparators(path));
}

// index is a designtext entry; the values fill the pattern's placeholders in the order given.
std::string Fill(const LanguageTexts& texts, int index, std::initializer_list<FormatArg> values,
                 const NumberLocale& locale)
{
    const std::vector<FormatArg> arguments(values);
    return FormatPattern(texts.DesignTexts[static_cast<std::size_t>(index)], arguments, locale);
}

// Only the four key kinds reach this, since DesignErrorMessage answers all others itself; the
// default therefore stands for BadValue alone.
int TextOfKeyError(Kind kind)
{
    switch (kind) {
    case Kind::MissingKey: return designtext::MissingKey;
    case Kind::WrongType: return designtext::WrongType;
    case Kind::WrongLength: return designtext::WrongLength;
    default: return designtext::BadValue;
    }
}

// A decimal limit as the file would hold it.
std::string FileNumber(double value)
{
    // The shortest form that reads back to the same double fits well within 64 characters, and it
    // does not depend on the locale, so a limit is shown exactly as a file could hold it.
    char buffer[64];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The words a key allows as the file writes them: "roundWire", "flatTape".
std::string Words(const DesignError& error)
{
    std::string words;
    // Each word is quoted and all but the first follow a comma and a space: {"roundWire",
    // "flatTape"} gives "roundWire", "flatTape" with the quotes.
    for (const std::string& word : error.Choices) words += (words.empty() ? "\"" : ", \"") + word + '"';
    return words;
}

// The sentence that gives a refused value and what is allowed instead.
std::string AllowedValues(const DesignError& error, const LanguageTexts& texts, const NumberLocale& locale)
{
    // Decimal leaves the switch rather than sharing a default, so every Allowed kind stays listed;
    // its limits are symmetric, from -LargestDecimalFieldValue to LargestDecimalFieldValue.
    switch (error.Range) {
    case DesignError::Allowed::Whole:
        return Fill(texts, designtext::CountAllowed, {error.Value, error.Minimum, error.Maximum}, locale);
    case DesignError::Allowed::Range:
        return Fill(texts, designtext::RangeAllowed, {error.Value, FileNumber(error.Lowest), FileNumber(error.Highest)},
                    locale);
    case DesignError::Allowed::Choice:
        return Fill(texts, designtext::ChoiceAllowed, {error.Value, Words(error)}, locale);
    case DesignError::Allowed::Decimal: break;
    }
    return Fill(texts, designtext::NumberAllowed,
                {error.Value, FileNumber(-LargestDecimalFieldValue), FileNumber(LargestDecimalFieldValue)}, locale);
}

// The sentence that places a key as the window shows it: loop 2, angular
// point 4.
std::string Place(const DesignError& error, const LanguageTexts& texts, const NumberLocale& locale)
{
    // Point is counted from 1, so 0 means the key concerns the loop as a whole: Loop 2, Point 0
    // gives only the loop sentence.
    if (error.Point > 0)
        return Fill(texts, designtext::InAngularPoint, {std::int32_t{error.Loop}, std::int32_t{error.Point}}, locale);
    return Fill(texts, designtext::InLoop, {std::int32_t{error.Loop}}, locale);
}

std::string KeyErrorMessage(const DesignError& error, const std::string& file, const LanguageTexts& texts,
                            const NumberLocale& locale)
{
    // Up to three sentences joined by spaces: BadValue at "loops[1].angularPoints[3].x" with Loop
    // 2 and Point 4 names the key, then what is allowed, then the angular point in the loop.
    std::string message = Fill(texts, TextOfKeyError(error.Type), {file, error.Key}, locale);
    if (error.Type == Kind::BadValue) message += ' ' + AllowedValues(error, texts, locale);
    if (error.Loop > 0) message += ' ' + Place(error, texts, locale);
    return message;
}

} // namespace

std::string DesignErrorMessage(const DesignError& error, const QString& path, const LanguageTexts& texts,
                               const NumberLocale& locale)
{
    const std::string file = FileName(path);
    // Every kind is listed so that the four key kinds break out to KeyErrorMessage below.
    switch (error.Type) {
    case Kind::CannotRead: return Fill(texts, designtext::CannotRead, {file, ToUtf8(error.Reason)}, locale);
    case Kind::TooLarge: return Fill(texts, designtext::TooLarge, {file}, locale);
    case Kind::Empty: return Fill(texts, designtext::Empty, {file}, locale);
    case Kind::NotJson: return Fill(texts, designtext::NotJson, {file, error.Position}, locale);
    case Kind::TooDeep: return Fill(texts, designtext::TooDeep, {file, error.Position}, locale);
    case Kind::NotRegularFile: return Fill(texts, designtext::NotRegularFile, {file}, locale);
    case Kind::NotADesign: return Fill(texts, designtext::NotADesign, {file}, locale);
    case Kind::NewerVersion: return Fill(texts, designtext::NewerVersion, {file, error.Version}, locale);
    case Kind::MissingKey:
    case Kind::WrongType:
    case Kind::BadValue:
    case Kind::WrongLength: break;
    }
    return KeyErrorMessage(error, file, texts, locale);
}

std::string DesignSaveFailureMessage(const QString& path, const QString& reason, const LanguageTexts& texts,
                                     const NumberLocale& locale)
{
    return SaveFailureMessage(texts.DesignTexts[designtext::CannotSave], path, {reason}, locale);
}

std::string MissingRecentDesignMessage(const QString& path, const LanguageTexts& texts, const NumberLocale& locale)
{
    return Fill(texts, designtext::MissingRecent, {FileName(path)}, locale);
}

std::optional<std::string> MissingFloorPlanMessage(const CalcSettings& model, const LanguageTexts& texts,
                                                   const NumberLocale& locale)
{
    // A message comes only for a plan that is shown but whose picture no longer exists at its
    // absolute path.
    if (!model.Plan.IsShown()) return std::nullopt;
    const QString path = FromUtf8(model.Plan.Path);
    if (QFileInfo::exists(path)) return std::nullopt;
    const std::array<FormatArg, 1> file{FileName(path)};
    return FormatPattern(texts.FloorPlan.MissingOnOpen, file, locale);
}

QString DesignName(const QString& path, const LanguageTexts& texts)
{
    // A design never saved has no path and takes the language's untitled name; otherwise the file
    // name up to its last dot.
    if (path.isEmpty()) return FromUtf8(texts.DesignTexts[designtext::Untitled]);
    return QFileInfo(path).completeBaseName();
}

QString SuggestedDesignFile(const QString& path, const LanguageTexts& texts)
{
    if (!path.isEmpty()) return path;
    // A saved design is offered its own path; an untitled one its untitled name with the design
    // extension, leaving the folder to the dialog.
    return DesignName(path, texts) + u'.' + FromUtf8(DesignExtension);
}

QString SuggestedOutputFile(const QString& designPath, int pattern, const QString& extension,
                            const LanguageTexts& texts, const NumberLocale& locale)
{
    // The output pattern receives the design's name, so each output is named after its design,
    // with the given extension added.
    const QString name = FromUtf8(Fill(texts, pattern, {ToUtf8(DesignName(designPath, texts))}, locale)) + u'.'
                       + extension;
    // Beside the design; an untitled one leaves the folder to the dialog.
    return designPath.isEmpty() ? name : QFileInfo(designPath).dir().filePath(name);
}

} // namespace ferrano

namespace ferrano {

namespace {

// Every kind of step has its name in the language.
static_assert(edittext::FirstStep + static_cast<int>(DesignStep::Kind::AreaToPlan) + 1 == edittext::Count);

bool NamesLoop(DesignStep::Kind kind)
{
    using enum DesignStep::Kind;
    // The kinds are tested by ranges of their order, so a kind added inside or beside these ranges
    // changes which steps receive a loop number.
    return (kind >= Current && kind <= Coordinates) || (kind >= MovePoint && kind <= MoveLoop)
        || (kind >= ElectricsConductor && kind <= ElectricsAmplifierVoltage);
}

bool NamesPoint(DesignStep::Kind kind)
{
    return kind >= DesignStep::Kind::MovePoint && kind <= DesignStep::Kind::DeletePoint;
}

} // namespace

std::string StepName(const DesignStep& step, const LanguageTexts& texts, const NumberLocale& locale)
{
    const int entry = edittext::FirstStep + static_cast<int>(step.What);
    const auto index = static_cast<std::size_t>(entry);
    std::vector<FormatArg> values;
    // The point is pushed before the loop, so a pattern that names both takes the point as its
    // first value and the loop as its second.
    if (NamesPoint(step.What)) values.emplace_back(std::int32_t{step.Point});
    if (NamesLoop(step.What)) values.emplace_back(std::int32_t{step.Loop});
    return FormatPattern(texts.EditTexts.at(index), values, locale);
}

std::string UndoItemText(bool undo, const std::optional<DesignStep>& step, const LanguageTexts& texts,
                         const NumberLocale& locale)
{
    // With no step the menu shows the fixed undo-nothing or redo-nothing text rather than a step's
    // name.
    if (!step) return texts.EditTexts[undo ? edittext::UndoNothing : edittext::RedoNothing];
    const std::array<FormatArg, 1> name = {StepName(*step, texts, locale)};
    return FormatPattern(texts.EditTexts[undo ? edittext::Undo : edittext::Redo], name, locale);
}

} // namespace ferrano
