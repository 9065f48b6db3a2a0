#include "report/FieldReport.h"

#include "core/CheckedMath.h"
#include "core/Rounding.h"
#include "lang/LanguageFile.h"
#include "lang/Pattern.h"
#include "report/ReportLineArguments.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ferrano {

using checked::Div;
using checked::Mul;
using checked::Sub;

namespace {

// The report texts by role: string n of the language is TextTable entry n.
namespace entry {
static_assert(text::FirstReportString == 1 && text::LastReportString == 31);
constexpr int Date = 1;
constexpr int ReservedFor = 2;
constexpr int LoopNumber = 3;
constexpr int AngularPointCount = 4;
constexpr int AngularPointsHeading = 5;
constexpr int AngularPoint = 6;
constexpr int LoopCurrent = 7;
constexpr int LoopMeasureHeight = 8;
constexpr int LoopWindings = 9;
constexpr int LoopWireLength = 10;
constexpr int QuadratureNote = 11;
constexpr int Minimum = 12;
constexpr int MinimumNote = 13;
constexpr int Maximum = 14;
constexpr int GeometricMean = 15;
constexpr int AdjustedCurrent = 16;
constexpr int AdjustedMinimum = 17;
constexpr int AdjustedMaximum = 18;
constexpr int GridStart = 19;
constexpr int StepX = 20;
constexpr int StepY = 21;
constexpr int GridSize = 22;
constexpr int FirstLegend = 23;
constexpr int LastLegend = 27;
constexpr int Current = 28;
constexpr int MeasureHeight = 29;
constexpr int Windings = 30;
constexpr int WireLength = 31;
} // namespace entry

// Cells of the grid in mA/m: black from 70, red from 141; in scale levels:
// black from 4, red from 8. Below black is blue.
constexpr std::int64_t FirstBlackMilliamperes = 70, LastBlackMilliamperes = 140;
constexpr std::int64_t FirstBlackLevel = 4, LastBlackLevel = 7;

// Cell widths in mA/m: room for three digits, and for a minus sign when
// negative values are shown. Scale levels are not padded.
constexpr std::size_t CellWidth = 3, SignedCellWidth = 4;

// Appends the report's lines from the language's texts.
class LineWriter {
public:
    LineWriter(const LanguageTexts& texts, const NumberLocale& locale, std::vector<std::string>& lines)
        : m_texts(texts), m_locale(locale), m_lines(lines)
    {
    }

    // A text that takes no values, as it stands: a % in it is shown as written.
    void Plain(int entry)
    {
        RequireTableKinds(entry, {});
        m_lines.push_back(Text(entry));
    }

    void Filled(int entry, std::initializer_list<FormatArg> values)
    {
        const std::span<const FormatArg> args(values.begin(), values.size());
        RequireTableKinds(entry, args);
        m_lines.push_back(FormatPattern(Text(entry), args, m_locale));
    }

    // A line of its own where no grid point is above 69 mA/m: as it stands
    // without values, filled like the others with them.
    void Note(std::string ReportNoteTexts::*note, std::initializer_list<FormatArg> values = {})
    {
        const std::span<const FormatArg> args(values.begin(), values.size());
        RequireNoteKinds(note, args);
        const std::string& text = m_texts.ReportNotes.*note;
        m_lines.push_back(args.empty() ? text : FormatPattern(text, args, m_locale));
    }

    void Blank() { m_lines.emplace_back(); }

private:
    // The table of each line's values is what the language files are
    // checked against; a line written with other values is a fault here.
    static void RequireTableKinds(int entry, std::span<const FormatArg> values)
    {
        const std::span<const ArgumentKind> kinds = ReportLineArguments(entry);
        if (!std::equal(kinds.begin(), kinds.end(), values.begin(), values.end(),
                        [](ArgumentKind kind, const FormatArg& value) { return KindOf(value) == kind; }))
            throw std::logic_error("report line " + std::to_string(entry)
                                   + " written with values its table does not list");
    }

    static void RequireNoteKinds(std::string ReportNoteTexts::*note, std::span<const FormatArg> values)
    {
        const auto keys = ReportNoteKeys();
        const auto key = std::find_if(keys.begin(), keys.end(), [&](const ReportNoteKey& k) {
            return k.Target == note;
        });
        const auto letterOf = [](const FormatArg& value) {
            const ArgumentKind kind = KindOf(value);
            return kind == ArgumentKind::Double ? 'g' : kind == ArgumentKind::Text ? 's' : 'd';
        };
        if (key == keys.end()
            || !std::equal(key->Arguments.begin(), key->Arguments.end(), values.begin(), values.end(),
                           [&](char letter, const FormatArg& value) { return letterOf(value) == letter; }))
            throw std::logic_error("report note written with values its table does not list");
    }

    const std::string& Text(int entry) const { return m_texts.TextTable[static_cast<std::size_t>(entry)]; }

    const LanguageTexts& m_texts;
    const NumberLocale& m_locale;
    std::vector<std::string>& m_lines;
};

void RequireGridOfSettings(const CalcSettings& settings, const GridResult& grid)
{
    RequireValidGrid(settings);
    if (grid.Values.size() != static_cast<std::size_t>(settings.ResultsX) * settings.ResultsY)
        throw std::invalid_argument("grid values do not match the grid of the settings");
}

// string4, string5 and one string6 per entry of the point list, the closing
// point included.
void WriteAngularPoints(LineWriter& out, const LoopSettings& loop)
{
    out.Filled(entry::AngularPointCount, {loop.AngularPointCount});
    out.Plain(entry::AngularPointsHeading);
    for (const AngularPoint& point : loop.AngularPoints) out.Filled(entry::AngularPoint, {point.X, point.Y});
}

void WriteOneLoop(LineWriter& out, const LoopSettings& loop, const GridResult& grid)
{
    WriteAngularPoints(out, loop);
    out.Blank();
    out.Filled(entry::Current, {loop.Current});
    out.Filled(entry::MeasureHeight, {loop.MeasureHeight});
    out.Filled(entry::Windings, {loop.Windings});
    out.Filled(entry::WireLength, {grid.WireLength1});
}

// One loop's block of a two-loop report; number is 1 or 2.
void WriteNumberedLoop(LineWriter& out, std::int32_t number, const LoopSettings& loop, double wireLength)
{
    out.Filled(entry::LoopNumber, {number});
    WriteAngularPoints(out, loop);
    out.Blank();
    out.Filled(entry::LoopCurrent, {number, loop.Current});
    out.Filled(entry::LoopMeasureHeight, {number, loop.MeasureHeight});
    out.Filled(entry::LoopWindings, {number, loop.Windings});
    out.Filled(entry::LoopWireLength, {wireLength});
}

void WriteTwoLoops(LineWriter& out, const CalcSettings& settings, const GridResult& grid)
{
    WriteNumberedLoop(out, 1, settings.Loops[0], grid.WireLength1);
    out.Blank();
    WriteNumberedLoop(out, 2, settings.Loops[1], grid.WireLength2);
    if (settings.Quadrature) out.Plain(entry::QuadratureNote);
}

void WriteExtremes(LineWriter& out, const GridResult& grid, std::int64_t roundedMean)
{
    // The note on what the minimum counts follows a minimum only: the line
    // that says there is none already names the threshold.
    if (HasReportMinimum(grid)) {
        out.Filled(entry::Minimum, {grid.Minimum, grid.MinimumX, grid.MinimumY});
        out.Plain(entry::MinimumNote);
    } else {
        out.Note(&ReportNoteTexts::NoMinimum);
    }
    out.Filled(entry::Maximum, {grid.Maximum, grid.MaximumX, grid.MaximumY});
    if (HasReportMinimum(grid)) {
        out.Filled(entry::GeometricMean, {roundedMean});
    } else {
        out.Note(&ReportNoteTexts::MaximumAsMean, {roundedMean});
    }
}

// The current that brings the geometric mean (without a minimum: the
// maximum) to 100 mA/m, and the extremes it would give: the field scales
// with the current. Without a minimum there is none to scale.
void WriteAdjustedCurrent(LineWriter& out, const GridResult& grid, double current, double adjusted)
{
    if (HasReportMinimum(grid)) {
        out.Filled(entry::AdjustedCurrent, {RoundToHundredths(adjusted)});
        out.Filled(entry::AdjustedMinimum,
                   {RoundHalfEven64(Mul(Div(adjusted, current), grid.Minimum)), grid.MinimumX, grid.MinimumY});
    } else {
        out.Note(&ReportNoteTexts::CurrentForMaximum, {RoundToHundredths(adjusted)});
        out.Note(&ReportNoteTexts::NoAdjustedMinimum);
    }
    const double scale = Div(adjusted, current);
    out.Filled(entry::AdjustedMaximum, {RoundHalfEven64(Mul(scale, grid.Maximum)), grid.MaximumX, grid.MaximumY});
}

double GridStep(double from, double to, std::int32_t count)
{
    return RoundToHundredths(Div(Sub(to, from), static_cast<double>(count - 1)));
}

void WriteGridGeometry(LineWriter& out, const CalcSettings& settings)
{
    out.Filled(entry::GridStart, {settings.StartX, settings.StartY});
    out.Filled(entry::StepX, {GridStep(settings.StartX, settings.FinalX, settings.ResultsX)});
    out.Filled(entry::StepY, {GridStep(settings.StartY, settings.FinalY, settings.ResultsY)});
    out.Filled(entry::GridSize, {Sub(settings.FinalX, settings.StartX), Sub(settings.FinalY, settings.StartY)});
}

void WriteLegend(LineWriter& out)
{
    for (int legend = entry::FirstLegend; legend <= entry::LastLegend; ++legend) out.Plain(legend);
}

std::vector<std::string> ReportLines(const CalcSettings& settings, const GridResult& grid, const LanguageTexts& texts,
                                     const NumberLocale& locale)
{
    std::vector<std::string> lines;
    LineWriter out(texts, locale, lines);
    out.Filled(entry::Date, {settings.Date});
    out.Filled(entry::ReservedFor, {settings.ReservedFor});
    out.Blank();

    if (settings.TwoLoops) {
        WriteTwoLoops(out, settings, grid);
    } else {
        WriteOneLoop(out, settings.Loops[0], grid);
    }
    out.Blank();

    // The mean and the proposal come from core, which the coverage figures
    // share, so that both always agree.
    const double mean = ReportGeometricMean(grid);
    WriteExtremes(out, grid, RoundHalfEven64(mean));
    out.Blank();

    if (const std::optional<double> adjusted = ReportAdjustedCurrent(settings, mean)) {
        WriteAdjustedCurrent(out, grid, settings.Loops[0].Current, *adjusted);
        out.Blank();
    } else if (!settings.TwoLoops && grid.Maximum == 0.0) {
        out.Note(&ReportNoteTexts::NoField);
        out.Blank();
    }

    WriteGridGeometry(out, settings);
    out.Blank();

    if (!settings.FieldIntensityInMaPerM) {
        WriteLegend(out);
        out.Blank();
    }
    return lines;
}

CellColour ColourOf(std::int32_t value, bool milliamperes)
{
    // Taken in 64 bits so that the most negative int32 has a magnitude.
    const std::int64_t magnitude = Magnitude(value);
    const std::int64_t firstBlack = milliamperes ? FirstBlackMilliamperes : FirstBlackLevel;
    const std::int64_t lastBlack = milliamperes ? LastBlackMilliamperes : LastBlackLevel;
    if (magnitude < firstBlack) return CellColour::Blue;
    if (magnitude <= lastBlack) return CellColour::Black;
    return CellColour::Red;
}

GridCell MakeCell(std::int32_t value, const CalcSettings& settings)
{
    std::string text = std::to_string(value);
    if (settings.FieldIntensityInMaPerM) {
        const std::size_t width = settings.ShowNegativeValues ? SignedCellWidth : CellWidth;
        if (text.size() < width) text.insert(0, width - text.size(), ' ');
    }
    text += ' ';
    return {std::move(text), ColourOf(value, settings.FieldIntensityInMaPerM)};
}

} // namespace

FieldReport BuildFieldReport(const CalcSettings& settings, const GridResult& grid, const LanguageTexts& texts,
                             const NumberLocale& locale)
{
    RequireGridOfSettings(settings, grid);
    FieldReport report;
    report.Lines = ReportLines(settings, grid, texts, locale);
    report.Rows = ReportGridRows(settings, grid);
    return report;
}

std::vector<std::vector<GridCell>> ReportGridRows(const CalcSettings& settings, const GridResult& grid)
{
    RequireGridOfSettings(settings, grid);
    const auto columns = static_cast<std::size_t>(settings.ResultsX);
    std::vector<std::vector<GridCell>> rows(static_cast<std::size_t>(settings.ResultsY));
    for (std::size_t k = 0; k < grid.Values.size(); ++k)
        rows[k / columns].push_back(MakeCell(grid.Values[k], settings));
    return rows;
}

std::string PointFieldMessage(const CalcSettings& settings, const LanguageTexts& texts, const NumberLocale& locale)
{
    const double value =
        ShownMilliamperes(FieldAtPoint(settings, settings.MeasurePointX, settings.MeasurePointY).Field);
    const FormatArg values[] = {settings.MeasurePointX, settings.MeasurePointY, value};
    return FormatPattern(texts.DialogTexts[dialog::PointPattern], values, locale);
}

} // namespace ferrano
