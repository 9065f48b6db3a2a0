#pragma once

// The field report as text: the lines a grid calculation is reported in,
// filled from the language's report patterns, and the grid rows with the
// colour of each cell. No widgets: the report window writes these lines.

#include "core/FieldComputation.h"
#include "core/LoopModel.h"
#include "core/NumberText.h"
#include "core/ProductInfo.h"
#include "lang/TextTables.h"

#include <string>
#include <string_view>
#include <vector>

namespace ferrano {

enum class CellColour { Blue, Black, Red };

struct GridCell {
    std::string Text; // the value right-aligned to its width, then one space
    CellColour Colour;
};

struct FieldReport {
    std::vector<std::string> Lines;          // everything above the grid; "" is a blank line
    std::vector<std::vector<GridCell>> Rows; // the grid, row 0 at FinalY
};

// The company line that closes every report, after two blank lines.
inline constexpr std::string_view ReportFooter = MakerName;

// The report of a grid that ComputeGrid filled from settings. Texts that
// take values (string1 ... string31 of the language) are filled with
// FormatPattern in the locale; texts that take none are written as they
// stand. A pattern that does not fit its values raises FormatError, a
// floating-point fault in the report's own arithmetic raises FloatError,
// and a grid whose values do not match the settings' 2 to 40 results per
// axis raises std::invalid_argument.
FieldReport BuildFieldReport(const CalcSettings& settings, const GridResult& grid, const LanguageTexts& texts,
                             const NumberLocale& locale);

// The grid alone, as the report shows it: what BuildFieldReport puts in
// Rows. Needs no language; a grid that does not match settings raises
// std::invalid_argument as there.
std::vector<std::vector<GridCell>> ReportGridRows(const CalcSettings& settings, const GridResult& grid);

// What Calculate point says: the measure point and the field there in whole
// mA/m, filled into the language's point pattern. Raises FloatError for a
// fault of the calculation and FormatError for a pattern that does not fit.
std::string PointFieldMessage(const CalcSettings& settings, const LanguageTexts& texts, const NumberLocale& locale);

} // namespace ferrano
