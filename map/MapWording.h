#pragma once

// The words of the map: the listening area's figures, the status line, the
// notes and the band lines' labels, filled from the language's patterns.
// The painting only places what is worded here.

#include "core/Coverage.h"
#include "core/LoopModel.h"
#include "core/NumberText.h"
#include "lang/TextTables.h"
#include "map/ColourScale.h"
#include "map/MapField.h"
#include "map/MapView.h"

#include <string>
#include <vector>

namespace ferrano {

// The note for a problem, from the language; empty for none.
const std::string& ProblemText(MapProblem problem, const MapTexts& texts);

// The figures block as lines, filled in the locale: the heading, the true
// lowest field over the area as the minimum, the maximum, the report's
// minimum and the geometric mean it makes (each labelled as the report's),
// the proposed current, the shares within 3 dB and the spill; where the
// area has no field only the note that says so. Raises FormatError for a
// pattern that does not fit.
std::vector<std::string> FigureLines(const CoverageFigures& figures, const MapTexts& texts, const NumberLocale& locale);

// The title block of a page: the design's file name (empty: not saved),
// the report's reserved-for and date texts, and each active loop's current,
// windings and measure height. Raises FormatError for a pattern that does
// not fit.
std::vector<std::string> TitleLines(const CalcSettings& settings, const std::string& designName, const MapTexts& texts,
                                    const NumberLocale& locale);

// Where a band line's level is named: on the line, where the map's mA/m go
// without saying, or in the legend, which names every unit.
enum class LevelPlace { OnLine, InLegend };

// A band line's level in the mode's units, number and unit joined by a
// non-breaking space: a level in dB with its sign and unit ("+3 dB"), one
// in mA/m with its unit in the legend ("70 mA/m") and bare on the line.
std::string LevelLabel(double level, MapMode mode, LevelPlace place, const MapTexts& texts, const NumberLocale& locale);

// The status line for a world position: X and Y rounded to centimetres,
// and the field there exactly as the point calculation shows it, in mA/m
// (with its sign only where the model shows negative values) and in dB re
// 100 mA/m. Raises FormatError for a pattern that does not fit.
std::string PointStatus(const CalcSettings& settings, WorldPoint point, const MapTexts& texts,
                        const NumberLocale& locale);

} // namespace ferrano
