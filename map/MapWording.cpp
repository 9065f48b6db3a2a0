/*
 * Words the map's texts from the language's patterns: problem notes, the figures block, band-line
 * labels, the title block and the status line for a position. Values go through FormatPattern with
 * the locale, one FormatArg per placeholder in the pattern's order; AddWhole rounds a figure to a
 * whole number first and drops its line when the value is not finite or exceeds 1e15 in magnitude.
 * PointStatus evaluates the field itself at the rounded position and picks one of three patterns
 * by what the calculation yields.
 */
#include "map/MapWording.h"

#include "core/FieldComputation.h"
#include "core/FloatError.h"
#include "core/Rounding.h"
#include "lang/Pattern.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace ferrano {

namespace {

std::optional<std::int64_t> WholeNumber(double value)
{
    // Without a whole number AddWhole adds no line for that figure, so the block can hold fewer
    // lines than it has labels.
    if (!std::isfinite(value) || std::fabs(value) > 1e15) return std::nullopt;
    return RoundHalfEven64(value);
}

void AddFilled(std::vector<std::string>& lines, const std::string& pattern, const FormatArg& value,
               const NumberLocale& locale)
{
    // The single value is passed as a one-element range over the argument.
    lines.push_back(FormatPattern(pattern, {&value, 1}, locale));
}

void AddWhole(std::vector<std::string>& lines, const std::string& pattern, double value, const NumberLocale& locale)
{
    if (const std::optional<std::int64_t> whole = WholeNumber(value)) AddFilled(lines, pattern, *whole, locale);
}

double Percent(double share)
{
    // A share of 0.873 becomes 87.3, which AddWhole shows as 87.
    return share * 100.0;
}

} // namespace

const std::string& ProblemText(MapProblem problem, const MapTexts& texts)
{
    // Static so the returned reference outlives the call, both for None and for any value outside
    // the named problems.
    static const std::string none;
    switch (problem) {
    case MapProblem::None: return none;
    case MapProblem::EmptyArea: return texts.EmptyArea;
    case MapProblem::TooLarge: return texts.TooLarge;
    case MapProblem::AllUndefined: return texts.AllUndefined;
    case MapProblem::AllZero: return texts.AllZero;
    }
    return none;
}

std::vector<std::string> FigureLines(const CoverageFigures& figures, const MapTexts& texts, const NumberLocale& locale)
{
    std::vector<std::string> lines{texts.FiguresHeading};
    // Without a field the report's sentinels (a minimum of 10000) would
    // read as figures.
    if (!HasField(figures)) {
        lines.push_back(texts.NoField);
        return lines;
    }
    // The true lowest field is optional; without it the minimum line is left out, not replaced by
    // a note.
    if (figures.Lowest) AddWhole(lines, texts.Minimum, *figures.Lowest, locale);
    AddWhole(lines, texts.Maximum, figures.Maximum, locale);
    // Where the report gives no minimum, one note stands in for both its minimum and its mean.
    if (figures.HasReportMinimum) {
        AddWhole(lines, texts.ReportMinimum, figures.Minimum, locale);
        AddWhole(lines, texts.ReportMean, figures.GeometricMean, locale);
    } else {
        lines.push_back(texts.NoReportMinimum);
    }
    // Without a minimum the report's current aims the maximum, not a mean,
    // at 100 mA/m: the label says so, as the report does.
    if (figures.AdjustedCurrent && std::isfinite(*figures.AdjustedCurrent)
        && std::fabs(*figures.AdjustedCurrent) < 1e15)
        AddFilled(lines, figures.HasReportMinimum ? texts.AdjustedCurrent : texts.CurrentForMaximum,
                  RoundToHundredths(*figures.AdjustedCurrent), locale);
    else lines.push_back(texts.NoAdjustedCurrent);
    AddWhole(lines, texts.Within3dB, Percent(figures.ShareWithin3dB), locale);
    // Without an adjusted share its line is replaced by the NotAdjusted note.
    if (figures.ShareWithin3dBAdjusted)
        AddWhole(lines, texts.Within3dBAdjusted, Percent(*figures.ShareWithin3dBAdjusted), locale);
    else lines.push_back(texts.NotAdjusted);
    AddWhole(lines, texts.SpillAt1m, figures.SpillAt1m, locale);
    AddWhole(lines, texts.SpillAt3m, figures.SpillAt3m, locale);
    return lines;
}

std::string LevelLabel(double level, MapMode mode, LevelPlace place, const MapTexts& texts, const NumberLocale& locale)
{
    std::string text = FloatToText(level, locale);
    if (mode != MapMode::Decibels) return place == LevelPlace::OnLine ? text : text + "\u00a0" + texts.MilliamperesUnit;
    // Only positive levels get a plus added; zero and negative levels get none.
    if (level > 0.0) text.insert(text.begin(), '+');
    return text + "\u00a0" + texts.DecibelUnit;
}

std::vector<std::string> TitleLines(const CalcSettings& settings, const std::string& designName, const MapTexts& texts,
                                    const NumberLocale& locale)
{
    std::vector<std::string> lines;
    // An empty design name takes the not-saved pattern instead of filling the design pattern.
    if (designName.empty()) lines.push_back(texts.TitleNotSaved);
    else AddFilled(lines, texts.TitleDesign, designName, locale);
    AddFilled(lines, texts.TitleReservedFor, settings.ReservedFor, locale);
    AddFilled(lines, texts.TitleDate, settings.Date, locale);
    const int loops = settings.TwoLoops ? 2 : 1;
    for (int number = 1; number <= loops; ++number) {
        const LoopSettings& loop = settings.Loops[static_cast<std::size_t>(number - 1)];
        // Loops are numbered from 1 for the pattern while settings.Loops is indexed from 0; the
        // values fill the pattern's placeholders in this order.
        const FormatArg values[] = {number, loop.Current, loop.Windings, loop.MeasureHeight};
        lines.push_back(FormatPattern(texts.TitleLoop, values, locale));
    }
    return lines;
}

std::string PointStatus(const CalcSettings& settings, WorldPoint point, const MapTexts& texts,
                        const NumberLocale& locale)
{
    // The field is computed at the rounded position, so the value shown belongs to the
    // co-ordinates shown beside it.
    const double x = RoundToHundredths(point.X), y = RoundToHundredths(point.Y);
    std::optional<double> field;
    // A FloatError from the calculation leaves field empty, and the line is worded as undefined.
    try {
        field = FieldAtPoint(settings, x, y).Field;
    } catch (const FloatError&) {
    }
    double shown = 0.0;
    if (field) {
        try {
            shown = ShownMilliamperes(*field);
            // The sign is shown only where the model asks for it, as the
            // report and the map do; elsewhere the magnitude.
            if (!settings.ShowNegativeValues) shown = std::fabs(shown);
        } catch (const FloatError&) {
            // A shown value that cannot be made also counts as undefined, not as zero.
            field.reset();
        }
    }
    if (!field) {
        const FormatArg values[] = {x, y};
        return FormatPattern(texts.StatusUndefined, values, locale);
    }
    // The level comes from the raw field's magnitude times 1000, not from the shown value; where
    // DecibelsRe100 gives none the line omits the decibels.
    if (const std::optional<double> level = DecibelsRe100(std::fabs(*field) * 1000.0)) {
        const FormatArg values[] = {x, y, shown, *level};
        return FormatPattern(texts.Status, values, locale);
    }
    const FormatArg values[] = {x, y, shown};
    return FormatPattern(texts.StatusNoDecibels, values, locale);
}

} // namespace ferrano
