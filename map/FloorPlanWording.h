#pragma once

// The words for a floor plan's picture that cannot be shown, shared by the
// map window and the command line, from the applied language.

#include "core/NumberText.h"
#include "lang/TextTables.h"
#include "map/FloorPlanPicture.h"

#include <QString>

#include <string>

namespace ferrano {

// Why the picture at path was not read. Throws FormatError when the
// language's pattern does not fit its values.
std::string FloorPlanProblemMessage(const FloorPlanProblem& problem, const QString& path, const FloorPlanTexts& texts,
                                    const NumberLocale& locale);

} // namespace ferrano
