#pragma once

// The words for what went wrong with a design file, from the applied
// language: each names the file and, where there is one, the offending key
// or byte position.

#include "core/NumberText.h"
#include "design/DesignDocument.h"
#include "design/DesignFile.h"
#include "lang/TextTables.h"

#include <QString>

#include <optional>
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

// What to tell the user on opening a design whose floor plan's file is not
// there (the model keeps the plan, so that saving keeps it and putting the
// file back shows it again); nothing for a design without a plan or with
// its file in place.
std::optional<std::string> MissingFloorPlanMessage(const CalcSettings& model, const LanguageTexts& texts,
                                                   const NumberLocale& locale);

// The design's name as the user knows it: the file's name without its
// extension, or the language's name for a design not saved yet (path empty).
QString DesignName(const QString& path, const LanguageTexts& texts);

// What a save dialog suggests for the design itself: its own file, or the
// untitled name with the design extension.
QString SuggestedDesignFile(const QString& path, const LanguageTexts& texts);

// What a save dialog suggests for a file made from the design: the
// language's pattern (designtext::ReportFile, designtext::MapFile) filled
// with the design's name, the extension added, in the design's folder.
// Throws FormatError when the pattern does not fit.
QString SuggestedOutputFile(const QString& designPath, int pattern, const QString& extension,
                            const LanguageTexts& texts, const NumberLocale& locale);

// A step's name, e.g. "change current of loop 2". Throws FormatError
// when the language's pattern does not fit.
std::string StepName(const DesignStep& step, const LanguageTexts& texts, const NumberLocale& locale);

// The Edit menu's Undo or Redo item: named for the step it would undo or
// redo, or plain with none. Throws FormatError when a pattern does not fit.
std::string UndoItemText(bool undo, const std::optional<DesignStep>& step, const LanguageTexts& texts,
                         const NumberLocale& locale);

} // namespace ferrano
