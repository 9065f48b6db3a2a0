// The field report's lines and grid cells, from the shipped English texts
// and from a table whose texts show their number and values plainly.

#include "report/FieldReport.h"

#include "core/FloatError.h"
#include "core/Rounding.h"
#include "lang/LanguageFile.h"
#include "lang/Pattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace ferrano {
namespace {

// Default-constructed locale. The reports below write "1.2" and "0.98" with a dot, unlike the
// comma locale in DecimalSeparatorComesFromTheLocale.
const NumberLocale DotLocale;

const LanguageTexts& English()
{
    // Read once from the build's languages directory and kept in a function-local static, so every
    // test that copies it starts from the same shipped texts.
    static const LanguageTexts texts =
        ReadLanguage(IniFile::Load(std::filesystem::path(FERRANO_LANGUAGES_DIR) / "English.lng")).Texts;
    return texts;
}

// Every text names its number; those that take values show them split by
// '|': string17 with 83, 5 and 6 reads "17:83|5|6".
LanguageTexts Echo()
{
    // Report strings missing from this map get no pattern and read just "n:", like the texts the
    // report writes without values.
    const std::map<int, std::string> patterns = {
        {1, "%s"},     {2, "%s"},        {3, "%d"},        {4, "%d"},        {6, "%g|%g"},     {7, "%d|%g"},
        {8, "%d|%g"},  {9, "%d|%d"},     {10, "%g"},       {12, "%g|%g|%g"}, {14, "%g|%g|%g"}, {15, "%d"},
        {16, "%g"},    {17, "%d|%g|%g"}, {18, "%d|%g|%g"}, {19, "%g|%g"},    {20, "%g"},       {21, "%g"},
        {22, "%g|%g"}, {28, "%g"},       {29, "%g"},       {30, "%d"},       {31, "%g"},
    };
    LanguageTexts texts;
    for (int n = text::FirstReportString; n <= text::LastReportString; ++n) {
        const auto pattern = patterns.find(n);
        // Every report string in the range is set, so a line taken from an unexpected text still
        // shows its number.
        texts.TextTable[static_cast<std::size_t>(n)] = std::to_string(n) + ":"
                                                     + (pattern == patterns.end() ? "" : pattern->second);
    }
    // The lines written where no point is above 69 mA/m name their key:
    // "currentformaximum:1.67".
    for (const ReportNoteKey& key : ReportNoteKeys()) {
        // A note without arguments reads only its key, as "nominimum" and "nofield" do.
        std::string text(key.Key);
        for (std::size_t i = 0; i < key.Arguments.size(); ++i)
            text += (i == 0 ? ":%" : "|%") + std::string(1, key.Arguments[i]);
        // Target is a pointer to the ReportNotes member this key fills.
        texts.ReportNotes.*key.Target = text;
    }
    return texts;
}

CalcSettings Defaults()
{
    CalcSettings settings;
    // The date given here is the one the report writes first, as "Date: 1.2.2024".
    SetDefaults(settings, "1.2.2024");
    return settings;
}

GridResult Computed(const CalcSettings& settings)
{
    GridResult grid;
    ComputeGrid(settings, grid);
    return grid;
}

// A grid of zeros the size of the settings' grid, with the given extremes
// at fixed positions: the maximum at (1, 11), the minimum, if any, at (5, 6).
GridResult HandMade(const CalcSettings& settings, double maximum, std::optional<double> minimum)
{
    GridResult grid;
    // The cast comes before the multiplication so the product is taken in size_t. The two wire
    // lengths reach the report's string10 lines, as 44 and 33 in the two-loop test.
    grid.Values.assign(static_cast<std::size_t>(settings.ResultsX) * settings.ResultsY, 0);
    grid.Maximum = maximum;
    grid.MaximumX = 1;
    grid.MaximumY = 11;
    grid.HasMinimum = minimum.has_value();
    grid.Minimum = minimum.value_or(0.0);
    grid.MinimumX = 5;
    grid.MinimumY = 6;
    grid.WireLength1 = 44;
    grid.WireLength2 = 33;
    return grid;
}

std::vector<std::string> EchoLines(const CalcSettings& settings, const GridResult& grid)
{
    return BuildFieldReport(settings, grid, Echo(), DotLocale).Lines;
}

// The lines from the first that starts with `first` up to, not including,
// the first after it that starts with `end`; both must be there. Without
// `end`, up to the last line.
std::vector<std::string> Slice(const std::vector<std::string>& lines, std::string_view first, std::string_view end = {})
{
    const auto startsWith = [](std::string_view prefix) {
        return [prefix](const std::string& line) { return line.starts_with(prefix); };
    };
    const auto from = std::find_if(lines.begin(), lines.end(), startsWith(first));
    // If `first` is missing, the failure is recorded and the result is empty, since from is end.
    EXPECT_NE(from, lines.end()) << "no line " << first;
    if (end.empty()) return {from, lines.end()};
    // The search for `end` starts at the first line itself, so an `end` prefix that the first line
    // also starts with gives an empty slice.
    const auto to = std::find_if(from, lines.end(), startsWith(end));
    EXPECT_NE(to, lines.end()) << "no line " << end;
    return {from, to};
}

std::vector<std::vector<std::string>> CellTexts(const FieldReport& report)
{
    std::vector<std::vector<std::string>> texts;
    for (const auto& row : report.Rows) {
        texts.emplace_back();
        // Keeps only each cell's text, row by row, for comparison as nested vectors.
        for (const GridCell& cell : row) texts.back().push_back(cell.Text);
    }
    return texts;
}

// ---- Whole reports ----------------------------------------------------------

TEST(FieldReport, DefaultModelInEnglish)
{
    const CalcSettings settings = Defaults();
    // A real computation on the defaults: a 10 m by 12 m loop, grid steps of 1 m and 1 A.
    const FieldReport report = BuildFieldReport(settings, Computed(settings), English(), DotLocale);
    const std::vector<std::string> expected = {
        "Date: 1.2.2024",
        "Reserved for: ",
        "",
        "Number of angular points: 4",
        "Angular points in meters:",
        "   X: 0   Y: 0",
        "   X: 0   Y: 12",
        "   X: 10   Y: 12",
        "   X: 10   Y: 0",
        "   X: 0   Y: 0",
        "",
        "Current: 1\u00a0A",
        "Measure height: 1.2\u00a0m",
        "Number of windings: 1",
        "Wire length: 44\u00a0m",
        "",
        "Minimum field intensity: 78\u00a0mA/m at X = 5\u00a0m, Y = 6\u00a0m",
        "(The minimum counts only values above 69\u00a0mA/m.)",
        "Maximum field intensity: 112\u00a0mA/m at X = 1\u00a0m, Y = 11\u00a0m",
        "Geometric mean of minimum and maximum: 93\u00a0mA/m", // sqrt(78 x 112) = 93.47
        "",
        "For a geometric mean of 100\u00a0mA/m, set the current to 1.07\u00a0A.",
        "Minimum at that current: 83\u00a0mA/m at X = 5\u00a0m, Y = 6\u00a0m",
        "Maximum at that current: 120\u00a0mA/m at X = 1\u00a0m, Y = 11\u00a0m",
        "",
        "Grid start point: X = 0\u00a0m, Y = 0\u00a0m",
        "Step along X: 1\u00a0m",
        "Step along Y: 1\u00a0m",
        "Grid size: 10\u00a0m by 12\u00a0m",
        "",
    };
    // Traced from the lines: the adjusted current is 100 / 93.47 ≈ 1.07 A. About 1.07 times 78 and
    // 112 gives the minimum 83 and the maximum 120 at that current. Numbers and units are joined
    // by a no-break space.
    EXPECT_EQ(report.Lines, expected);

    // Steps of 1 m over 10 m by 12 m give 11 points across and 13 rows. Row 0 is the Y = 12 edge,
    // symmetric in X, with 10 at its corners.
    ASSERT_EQ(report.Rows.size(), 13u);
    for (const auto& row : report.Rows) EXPECT_EQ(row.size(), 11u);
    EXPECT_EQ(CellTexts(report)[0], (std::vector<std::string>{" 10 ", " 44 ", " 41 ", " 36 ", " 34 ", " 33 ", " 34 ",
                                                              " 36 ", " 41 ", " 44 ", " 10 "}));
    // Every value in that row is at most 69, which the Cell rows show as blue.
    for (const GridCell& cell : report.Rows[0]) EXPECT_EQ(cell.Colour, CellColour::Blue) << cell.Text;
}

class TwoLoopReport : public testing::TestWithParam<bool> {};

TEST_P(TwoLoopReport, NumbersEachLoopAndNeverAdjustsTheCurrent)
{
    CalcSettings settings = Defaults();
    settings.TwoLoops = true;
    settings.Quadrature = GetParam();
    // Loop 2 differs in current, height, windings and shape, so each of its lines can be told from
    // loop 1's.
    LoopSettings& loop2 = settings.Loops[1];
    loop2.Current = 2;
    loop2.MeasureHeight = 1.5;
    loop2.Windings = 3;
    // Three angular points are stored, with the first repeated to close the shape, giving "4:3"
    // against loop 1's "4:4" over its five listed points.
    StoreAngularPointCount(loop2, 3);
    loop2.AngularPoints = {{1, 1}, {1, 5}, {6, 1}, {1, 1}};
    // A mean of 102 would bring the adjusted current with one loop.
    std::vector<std::string> expected = {
        "1:1.2.2024", "2:",    "",         "3:1",       "4:4",     "5:",          "6:0|0",  "6:0|12", "6:10|12",
        "6:10|0",     "6:0|0", "",         "7:1|1",     "8:1|1.2", "9:1|1",       "10:44",  "",       "3:2",
        "4:3",        "5:",    "6:1|1",    "6:1|5",     "6:6|1",   "6:1|1",       "",       "7:2|2",  "8:2|1.5",
        "9:2|3",      "10:33", "",         "12:70|5|6", "13:",     "14:150|1|11", "15:102", "",       "19:0|0",
        "20:1",       "21:1",  "22:10|12", "",
    };
    // Index 29 is the blank after "10:33", so the quadrature note follows loop 2's wire length.
    if (settings.Quadrature) expected.insert(expected.begin() + 29, "11:");
    // With a mean of 102 from sqrt(150 × 70), the expected lines go straight from "15:102" and its
    // blank to "19:", with no string16 to string18.
    EXPECT_EQ(EchoLines(settings, HandMade(settings, 150, 70)), expected);
}

INSTANTIATE_TEST_SUITE_P(FieldReport, TwoLoopReport, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "InQuadrature" : "Summed");
});

TEST(FieldReport, QuadratureNoteOnlyWithTwoLoops)
{
    CalcSettings settings = Defaults();
    settings.Quadrature = true;
    const std::vector<std::string> lines = EchoLines(settings, HandMade(settings, 150, 70));
    // The defaults have one loop, so the quadrature flag alone adds no "11:" line.
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "11:"), lines.end());
}

TEST(FieldReport, ScaleModeWritesTheLegendBeforeTheGrid)
{
    CalcSettings settings = Defaults();
    settings.FieldIntensityInMaPerM = false;
    const FieldReport report = BuildFieldReport(settings, HandMade(settings, 100, 100), Echo(), DotLocale);
    // The last eight lines are the grid size, a blank, the five legend texts 23 to 27 of scale
    // mode and a closing blank.
    const std::vector<std::string> tail(report.Lines.end() - 8, report.Lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"22:10|12", "", "23:", "24:", "25:", "26:", "27:", ""}));
    EXPECT_EQ(report.Rows.size(), 13u);
}

TEST(FieldReport, DecimalSeparatorComesFromTheLocale)
{
    const CalcSettings settings = Defaults();
    const std::vector<std::string> lines =
        BuildFieldReport(settings, Computed(settings), Echo(), NumberLocale{",", "."}).Lines;
    // Both 1.2 and 1.07 from the default report appear with a comma.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "29:1,2"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "16:1,07"), lines.end());
}

// ---- Texts ------------------------------------------------------------------

TEST(FieldReport, ALanguageWithoutReportTextsGivesEmptyLinesAndTheGrid)
{
    // A language holding only its name: every report line is empty, the line count matches
    // English's, and the grid cells are still filled.
    const LanguageTexts bare = ReadLanguage(IniFile::Parse("[LANGUAGE]\nlanguagename=Bare\n")).Texts;
    const CalcSettings settings = Defaults();
    const GridResult grid = Computed(settings);
    const FieldReport report = BuildFieldReport(settings, grid, bare, DotLocale);
    const std::size_t englishLineCount = BuildFieldReport(settings, grid, English(), DotLocale).Lines.size();
    EXPECT_EQ(report.Lines, std::vector<std::string>(englishLineCount));
    ASSERT_EQ(report.Rows.size(), 13u);
    EXPECT_EQ(report.Rows[0][0].Text, " 10 ");
}

TEST(FieldReport, TextsWithoutValuesStandAsWritten)
{
    CalcSettings settings = Defaults();
    // Two loops in quadrature plus scale mode make texts 5, 11, 13 and 23 to 27 all appear.
    settings.TwoLoops = settings.Quadrature = true;
    settings.FieldIntensityInMaPerM = false;
    LanguageTexts texts = Echo();
    const std::vector<int> plain = {5, 11, 13, 23, 24, 25, 26, 27};
    // The "%" and "%d" would be read as formats if these texts went through the formatter. Lines
    // written unchanged show that texts taking no values are copied as they are.
    for (int n : plain) texts.TextTable[static_cast<std::size_t>(n)] = std::to_string(n) + ": 100% sure %d";
    const std::vector<std::string> lines = BuildFieldReport(settings, Computed(settings), texts, DotLocale).Lines;
    for (int n : plain) {
        const std::string written = std::to_string(n) + ": 100% sure %d";
        EXPECT_NE(std::find(lines.begin(), lines.end(), written), lines.end()) << written;
    }
}

struct MisfitRow {
    const char* name;
    int entry;
    const char* pattern;
    const char* message;

    friend std::ostream& operator<<(std::ostream& out, const MisfitRow& row) { return out << row.name; }
};

class MisfitPattern : public testing::TestWithParam<MisfitRow> {};

// Each row also pins the kind of value a text receives.
TEST_P(MisfitPattern, StopsTheReportWithFormatError)
{
    const MisfitRow& row = GetParam();
    LanguageTexts texts = English();
    // Only one entry of the English copy is replaced, so the error comes from that text alone.
    texts.TextTable[static_cast<std::size_t>(row.entry)] = row.pattern;
    const CalcSettings settings = Defaults();
    const GridResult grid = Computed(settings);
    try {
        // Any other exception escapes the try, and gtest reports the test as failed.
        BuildFieldReport(settings, grid, texts, DotLocale);
        ADD_FAILURE() << "no FormatError";
    } catch (const FormatError& error) {
        EXPECT_STREQ(error.what(), row.message);
    }
}

// Row by row the kind of value is pinned: the point count and the mean are integers, the date is
// text and the adjusted current is a double. "%g %g %g" fails at its first pattern, and string20's
// second %g finds no value.
INSTANTIATE_TEST_SUITE_P(
    FieldReport, MisfitPattern,
    testing::Values(
        MisfitRow{"PointCountIsAnInteger", 4, "%g", "Format '%g' invalid or incompatible with argument"},
        MisfitRow{"DateIsText", 1, "%d", "Format '%d' invalid or incompatible with argument"},
        MisfitRow{"MeanIsAnInteger", 15, "%g", "Format '%g' invalid or incompatible with argument"},
        MisfitRow{"AdjustedCurrentIsADouble", 16, "%d", "Format '%d' invalid or incompatible with argument"},
        MisfitRow{"AdjustedMaximumIsAnInteger", 18, "%g %g %g", "Format '%g' invalid or incompatible with argument"},
        MisfitRow{"StepHasOneValue", 20, "%g %g", "No argument for format '%g'"},
        MisfitRow{"WireLengthHasNoLoopNumber", 31, "%d %g", "Format '%d' invalid or incompatible with argument"}),
    [](const testing::TestParamInfo<MisfitRow>& info) { return std::string(info.param.name); });

// ---- Extremes and the adjusted current -----------------------------------

struct AdjustmentRow {
    const char* name;
    double current, maximum;
    std::optional<double> minimum;
    std::vector<std::string> lines; // from string14 up to string19

    friend std::ostream& operator<<(std::ostream& out, const AdjustmentRow& row) { return out << row.name; }
};

class AdjustedCurrent : public testing::TestWithParam<AdjustmentRow> {};

TEST_P(AdjustedCurrent, FollowsTheRoundedMean)
{
    const AdjustmentRow& row = GetParam();
    CalcSettings settings = Defaults();
    settings.Loops[0].Current = row.current;
    // Only the lines from string14 up to string19 are compared, including the proposal or the note
    // that replaces it. In every no-minimum row string18 reads 100, since the proposed current
    // brings the maximum to exactly 100.
    EXPECT_EQ(Slice(EchoLines(settings, HandMade(settings, row.maximum, row.minimum)), "14:", "19:"), row.lines);
}

// Traces: with 1 A, 70 × 0.9759 = 68.3 and 150 × 0.9759 = 146.4 give 68 and 146. With -0.5 A and a
// maximum of 69, -0.5 × 100 / 69 = -0.7246 A; in hundredths, -72.46 + 0.5 = -71.96, cut to -71, so
// -0.71. For NoMinimum, 100 / 60 = 1.667 gives 1.67.
INSTANTIATE_TEST_SUITE_P(
    FieldReport, AdjustedCurrent,
    testing::Values(
        // sqrt(150 x 70) = 102.47; 100 / 102.47 = 0.9759 A.
        AdjustmentRow{
            "MeanAbove100", 1, 150, 70, {"14:150|1|11", "15:102", "", "16:0.98", "17:68|5|6", "18:146|1|11", ""}},
        // sqrt(140 x 71) = 99.70 rounds to 100: nothing to adjust.
        AdjustmentRow{"MeanRoundsTo100", 1, 140, 71, {"14:140|1|11", "15:100", ""}},
        // 100.5 rounds to the even 100, not up to 101.
        AdjustmentRow{"HalfRoundsToEven", 1, 100.5, 100.5, {"14:100.5|1|11", "15:100", ""}},
        // -0.9759 A: 0.5 added and cut toward zero gives -0.97.
        AdjustmentRow{
            "ReversedCurrent", -1, 150, 70, {"14:150|1|11", "15:102", "", "16:-0.97", "17:68|5|6", "18:146|1|11", ""}},
        // One point just above 69 mA/m is the minimum: 100 / 70 = 1.4286 A.
        AdjustmentRow{
            "MinimumJustAbove69", 1, 70, 70, {"14:70|1|11", "15:70", "", "16:1.43", "17:100|5|6", "18:100|1|11", ""}},
        // No point above 69 mA/m, so no minimum: the maximum stands in for
        // the mean, and the current proposed brings it to 100 mA/m (it was
        // once sqrt(60 x 10000) = 775 from a start value of the minimum,
        // and 0.13 A, a smaller current for a field that is too weak).
        AdjustmentRow{
            "NoMinimum",
            1,
            60,
            std::nullopt,
            {"14:60|1|11", "maximumasmean:60", "", "currentformaximum:1.67", "noadjustedminimum", "18:100|1|11", ""}},
        AdjustmentRow{
            "WeakField",
            1,
            50,
            std::nullopt,
            {"14:50|1|11", "maximumasmean:50", "", "currentformaximum:2", "noadjustedminimum", "18:100|1|11", ""}},
        AdjustmentRow{
            "WeakFieldReversed",
            -0.5,
            69,
            std::nullopt,
            {"14:69|1|11", "maximumasmean:69", "", "currentformaximum:-0.71", "noadjustedminimum", "18:100|1|11", ""}},
        // No field at all: nothing to scale, and the report says so (it
        // proposed 100 A from a mean taken as 1).
        AdjustmentRow{"NoField", 1, 0, std::nullopt, {"14:0|1|11", "maximumasmean:0", "", "nofield", ""}},
        AdjustmentRow{"NoCurrent", 0, 0, std::nullopt, {"14:0|1|11", "maximumasmean:0", "", "nofield", ""}}),
    [](const testing::TestParamInfo<AdjustmentRow>& info) { return std::string(info.param.name); });

TEST(FieldReport, WithoutAMinimumTheMinimumLineSaysSo)
{
    // With one loop, "nominimum" is followed directly by "14:", with no string13 line.
    CalcSettings settings = Defaults();
    // The line names the threshold itself: no note on what the minimum counts.
    EXPECT_EQ(Slice(EchoLines(settings, HandMade(settings, 60, std::nullopt)), "nominimum", "14:"),
              (std::vector<std::string>{"nominimum"}));
    // Two loops: the same lines, never a proposal.
    settings.TwoLoops = true;
    // With two loops the note lines still follow "14:", but neither the proposal nor "nofield"
    // appears, even for a maximum of 0.
    const std::vector<std::string> lines = EchoLines(settings, HandMade(settings, 60, std::nullopt));
    EXPECT_EQ(Slice(lines, "nominimum", "19:"),
              (std::vector<std::string>{"nominimum", "14:60|1|11", "maximumasmean:60", ""}));
    EXPECT_EQ(Slice(EchoLines(settings, HandMade(settings, 0, std::nullopt)), "nominimum", "19:"),
              (std::vector<std::string>{"nominimum", "14:0|1|11", "maximumasmean:0", ""}));
}

TEST(FieldReport, WeakFieldInEnglish)
{
    // The default loop at 0.4 A: no point reaches 70 mA/m.
    CalcSettings settings = Defaults();
    // At 0.4 A the computed maximum is 45 mA/m, and 0.4 × 100 / 45 = 0.889 gives the proposed 0.89
    // A.
    settings.Loops[0].Current = 0.4;
    const GridResult grid = Computed(settings);
    // The ASSERT keeps the expected text valid, since a point above 69 would produce a minimum
    // instead.
    ASSERT_LE(grid.Maximum, 69);
    const FieldReport report = BuildFieldReport(settings, grid, English(), DotLocale);
    EXPECT_EQ(Slice(report.Lines, "Minimum field intensity", "Grid start point"),
              (std::vector<std::string>{
                  "Minimum field intensity: no grid point is above 69\u00a0mA/m.",
                  "Maximum field intensity: 45\u00a0mA/m at X = 1\u00a0m, Y = 11\u00a0m",
                  "Geometric mean: none without a minimum; the maximum, 45\u00a0mA/m, stands in.",
                  "",
                  "For a maximum of 100\u00a0mA/m, set the current to 0.89\u00a0A.",
                  "Minimum at that current: known only after calculating again with that current.",
                  "Maximum at that current: 100\u00a0mA/m at X = 1\u00a0m, Y = 11\u00a0m",
                  "",
              }));
}

// 5000 A in the default loop puts every grid point far above 10000 mA/m,
// once the minimum's start value: the report still shows the weakest point
// and takes it into the mean and the proposal.
TEST(FieldReport, StrongFieldShowsItsTrueMinimum)
{
    CalcSettings settings = Defaults();
    settings.Loops[0].Current = 5000;
    const GridResult grid = Computed(settings);
    // Compared by magnitude, as grid values may carry a sign.
    const auto weakest = std::ranges::min_element(grid.Values, {}, [](std::int32_t v) { return std::abs(v); });
    const double minimum = std::abs(*weakest);
    ASSERT_GT(minimum, 10000);
    // Row 0 is Y = 12, each row from X = 0 in steps of 1 m.
    const auto k = static_cast<int>(weakest - grid.Values.begin());
    const int row = k / settings.ResultsX;
    const double x = k % settings.ResultsX, y = 12 - row;
    // The expected mean rounds half to even, and the expected current is rounded to hundredths,
    // both taken from the true minimum.
    const std::int64_t mean = RoundHalfEven64(std::sqrt(grid.Maximum * minimum));
    const double adjusted = RoundToHundredths(5000 * 100 / std::sqrt(grid.Maximum * minimum));
    // The lines are built with FormatPattern and the same locale, so number formatting matches the
    // report exactly.
    const std::vector<std::string> expected{
        FormatPattern("12:%g|%g|%g", std::vector<FormatArg>{minimum, x, y}, DotLocale),
        "13:",
        FormatPattern("14:%g|%g|%g", std::vector<FormatArg>{grid.Maximum, grid.MaximumX, grid.MaximumY}, DotLocale),
        "15:" + std::to_string(mean),
        "",
        FormatPattern("16:%g", std::vector<FormatArg>{adjusted}, DotLocale),
    };
    EXPECT_EQ(Slice(EchoLines(settings, grid), "12:", "17:"), expected);
}

TEST(FieldReport, NoteThatDoesNotFitItsValuesRaisesFormatError)
{
    const CalcSettings settings = Defaults();
    LanguageTexts texts = English();
    // MaximumAsMean takes one value, shown as maximumasmean:60 under Echo, yet a lone %g is
    // refused. CurrentForMaximum, which takes one value, is refused two.
    texts.ReportNotes.MaximumAsMean = "%g";
    EXPECT_THROW(BuildFieldReport(settings, HandMade(settings, 60, std::nullopt), texts, DotLocale), FormatError);
    texts = English();
    texts.ReportNotes.CurrentForMaximum = "%g %g";
    EXPECT_THROW(BuildFieldReport(settings, HandMade(settings, 60, std::nullopt), texts, DotLocale), FormatError);
}

TEST(FieldReport, FloatingPointFaultsRaiseFloatError)
{
    CalcSettings settings = Defaults();
    // 1e200 × 1e200 lies beyond the double range, so the mean of these extremes cannot be formed.
    EXPECT_THROW(BuildFieldReport(settings, HandMade(settings, 1e200, 1e200), Echo(), DotLocale), FloatError);
    settings.Loops[0].Current = 1e307; // I x 100 overflows
    EXPECT_THROW(BuildFieldReport(settings, HandMade(settings, 150, 70), Echo(), DotLocale), FloatError);
}

TEST(FieldReport, GridValuesMustMatchTheSettings)
{
    CalcSettings settings = Defaults();
    GridResult grid = HandMade(settings, 150, 70);
    // One value short of ResultsX × ResultsY.
    grid.Values.pop_back();
    EXPECT_THROW(BuildFieldReport(settings, grid, Echo(), DotLocale), std::invalid_argument);
    // Values that match a grid beyond the colour table's 40 x 40 cells.
    settings.ResultsX = 41;
    grid.Values.assign(std::size_t{41} * 13, 0);
    EXPECT_THROW(BuildFieldReport(settings, grid, Echo(), DotLocale), std::invalid_argument);
}

// ---- Grid geometry ---------------------------------------------------------

struct GeometryRow {
    const char* name;
    double startX, finalX;
    std::int32_t resultsX;
    double startY, finalY;
    std::int32_t resultsY;
    std::vector<std::string> lines; // string19 to the end

    friend std::ostream& operator<<(std::ostream& out, const GeometryRow& row) { return out << row.name; }
};

class GridGeometry : public testing::TestWithParam<GeometryRow> {};

TEST_P(GridGeometry, StepsRoundToHundredthsAndTheSizeDoesNot)
{
    const GeometryRow& row = GetParam();
    CalcSettings settings = Defaults();
    settings.StartX = row.startX;
    settings.FinalX = row.finalX;
    settings.ResultsX = row.resultsX;
    settings.StartY = row.startY;
    settings.FinalY = row.finalY;
    settings.ResultsY = row.resultsY;
    // From string19 to the last line: the start point, the two steps and the unrounded size.
    EXPECT_EQ(Slice(EchoLines(settings, HandMade(settings, 100, 100)), "19:"), row.lines);
}

// Step = (final − start) / (results − 1): 10 / 3 = 3.333 gives 3.33, and 12 / 2 gives 6. 0.125 / 1
// makes 12.5 + 0.5 = 13 hundredths, so 0.13, while 1.2345 gives 123.95, cut to 1.23. The size line
// keeps 0.125 and 1.2345 as given.
INSTANTIATE_TEST_SUITE_P(
    FieldReport, GridGeometry,
    testing::Values(
        GeometryRow{"ThirdsRoundToHundredths", 0, 10, 4, 0, 12, 3, {"19:0|0", "20:3.33", "21:6", "22:10|12", ""}},
        // 0.5 added before the cut toward zero: -3.333 gives -3.32, and even
        // an exact -4 gives -3.99.
        GeometryRow{"DescendingAddsHalfBeforeTheCut",
                    10,
                    0,
                    4,
                    12,
                    0,
                    4,
                    {"19:10|12", "20:-3.32", "21:-3.99", "22:-10|-12", ""}},
        GeometryRow{
            "SizeIsUnrounded", 0, 0.125, 2, 0, 1.2345, 2, {"19:0|0", "20:0.13", "21:1.23", "22:0.125|1.2345", ""}}),
    [](const testing::TestParamInfo<GeometryRow>& info) { return std::string(info.param.name); });

TEST(FieldReport, RowsFollowTheValuesRowByRow)
{
    CalcSettings settings = Defaults();
    settings.FieldIntensityInMaPerM = false;
    settings.ResultsX = 3;
    settings.ResultsY = 2;
    GridResult grid = HandMade(settings, 100, 100);
    // Values are read row-major, ResultsX to a row, and a scale-mode cell is the bare value
    // followed by a space.
    grid.Values = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(CellTexts(BuildFieldReport(settings, grid, Echo(), DotLocale)),
              (std::vector<std::vector<std::string>>{{"1 ", "2 ", "3 "}, {"4 ", "5 ", "6 "}}));

    settings.ResultsX = 2;
    // Changing only the row width regroups the same values into two rows of two.
    grid.Values = {1, 2, 3, 4};
    EXPECT_EQ(CellTexts(BuildFieldReport(settings, grid, Echo(), DotLocale)),
              (std::vector<std::vector<std::string>>{{"1 ", "2 "}, {"3 ", "4 "}}));
}

// ---- Cells --------------------------------------------------------------------

enum class Mode { MilliamperesPerMetre, SignedMilliamperesPerMetre, Scale };

// One cell case: the display mode, the grid value placed in the first cell, and that cell's
// expected text and colour.
struct CellRow {
    const char* name;
    Mode mode;
    std::int32_t value;
    const char* text;
    CellColour colour;

    friend std::ostream& operator<<(std::ostream& out, const CellRow& row) { return out << row.name; }
};

class Cell : public testing::TestWithParam<CellRow> {};

TEST_P(Cell, TextAndColour)
{
    const CellRow& row = GetParam();
    CalcSettings settings = Defaults();
    settings.FieldIntensityInMaPerM = row.mode != Mode::Scale;
    settings.ShowNegativeValues = row.mode == Mode::SignedMilliamperesPerMetre;
    // A 2 × 2 grid keeps the report small; only the first value is replaced, and only Rows[0][0]
    // is read.
    settings.ResultsX = settings.ResultsY = 2;
    GridResult grid = HandMade(settings, 100, 100);
    grid.Values[0] = row.value;
    const GridCell cell = BuildFieldReport(settings, grid, Echo(), DotLocale).Rows.at(0).at(0);
    EXPECT_EQ(cell.Text, row.text);
    EXPECT_EQ(cell.Colour, row.colour);
}

using enum Mode;
using enum CellColour;

// Unsigned mA/m cells pad to three characters and signed ones to four, each with a trailing space,
// while wider values such as 1000 simply grow. Colours are blue up to 69, black from 70 to 140 and
// red from 141, taken by magnitude when signed. In scale mode, levels 0–3 are blue, 4–7 black and
// 8–9 red.
INSTANTIATE_TEST_SUITE_P(
    FieldReport, Cell,
    testing::Values(CellRow{"Five", MilliamperesPerMetre, 5, "  5 ", Blue},
                    CellRow{"JustBelowBlack", MilliamperesPerMetre, 69, " 69 ", Blue},
                    CellRow{"FirstBlack", MilliamperesPerMetre, 70, " 70 ", Black},
                    CellRow{"LastBlack", MilliamperesPerMetre, 140, "140 ", Black},
                    CellRow{"FirstRed", MilliamperesPerMetre, 141, "141 ", Red},
                    CellRow{"WiderThanItsCell", MilliamperesPerMetre, 1000, "1000 ", Red},
                    CellRow{"SignedPositive", SignedMilliamperesPerMetre, 5, "   5 ", Blue},
                    CellRow{"NegativeBlue", SignedMilliamperesPerMetre, -69, " -69 ", Blue},
                    CellRow{"NegativeBlack", SignedMilliamperesPerMetre, -75, " -75 ", Black},
                    CellRow{"NegativeRed", SignedMilliamperesPerMetre, -141, "-141 ", Red},
                    CellRow{"LowestInteger", SignedMilliamperesPerMetre, -2147483647 - 1, "-2147483648 ", Red},
                    CellRow{"LevelZero", Scale, 0, "0 ", Blue}, CellRow{"LevelThree", Scale, 3, "3 ", Blue},
                    CellRow{"LevelFour", Scale, 4, "4 ", Black}, CellRow{"LevelSeven", Scale, 7, "7 ", Black},
                    CellRow{"LevelEight", Scale, 8, "8 ", Red}, CellRow{"LevelNine", Scale, 9, "9 ", Red}),
    [](const testing::TestParamInfo<CellRow>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ferrano
