// The map picture's computed parts: the raster behind the pixels, the
// notes for models it cannot show, the figures block, the status line and
// a whole exported picture.

#include "map/MapPicture.h"
#include "core/FieldComputation.h"
#include "lang/LanguageFile.h"
#include "map/MapExport.h"
#include "map/MapPicture.h"
#include "map/MapWording.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace ferrano {
namespace {

CalcSettings DefaultModel()
{
    CalcSettings settings;
    SetDefaults(settings, "");
    return settings;
}

MapTexts EnglishTexts()
{
    MapTexts texts;
    for (const MapTextKey& key : MapTextKeys()) texts.*key.Target = std::string(key.Default);
    return texts;
}

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

TEST(MapPicture, ProblemsOfComputedValues)
{
    struct Case {
        const char* Name;
        std::vector<float> Values;
        MapProblem Expected;
    };
    const Case cases[] = {
        {"some field", {0.0f, NaN, 0.02f}, MapProblem::None},
        {"negative field", {-0.02f, 0.0f}, MapProblem::None},
        {"zero everywhere defined", {0.0f, NaN, 0.0f}, MapProblem::AllZero},
        {"nothing defined", {NaN, NaN}, MapProblem::AllUndefined},
        {"only overflows", {Inf, -Inf, NaN}, MapProblem::AllUndefined},
    };
    for (const Case& c : cases) {
        FieldMap map;
        map.Columns = static_cast<int>(c.Values.size());
        map.Rows = 1;
        map.Values = c.Values;
        EXPECT_EQ(ProblemOf(map), c.Expected) << c.Name;
    }
}

TEST(MapPicture, ModelsTheMapCannotShowGiveTheirNote)
{
    const CalcSettings model = DefaultModel();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(ComputeMapField(model, {0, 0, 0, 5}, QSize(100, 100), MapMode::Magnitude).Problem, MapProblem::EmptyArea);
    EXPECT_EQ(ComputeMapField(model, {nan, nan, nan, nan}, QSize(100, 100), MapMode::Magnitude).Problem,
              MapProblem::EmptyArea);
    EXPECT_EQ(ComputeMapField(model, {0, 0, 5, 5}, QSize(1, 100), MapMode::Magnitude).Problem, MapProblem::EmptyArea);
    CalcSettings silent = model;
    silent.Loops[0].Current = 0.0;
    EXPECT_EQ(ComputeMapField(silent, DefaultWorld(silent), QSize(60, 40), MapMode::Magnitude).Problem,
              MapProblem::AllZero);
    const MapTexts texts = EnglishTexts();
    for (const MapProblem problem :
         {MapProblem::EmptyArea, MapProblem::TooLarge, MapProblem::AllUndefined, MapProblem::AllZero})
        EXPECT_FALSE(ProblemText(problem, texts).empty());
    EXPECT_TRUE(ProblemText(MapProblem::None, texts).empty());
}

TEST(MapPicture, EachPixelShowsTheFieldAtItsCentreWithTheTopRowFirst)
{
    const CalcSettings model = DefaultModel();
    // The loop (0..10 x 0..12) fills the lower part of this world only.
    const WorldRect world{-2.0, -2.0, 12.0, 26.0};
    const MapField field = ComputeMapField(model, world, QSize(28, 56), MapMode::Magnitude);
    ASSERT_EQ(field.Problem, MapProblem::None);
    ASSERT_EQ(field.Colours.size(), QSize(28, 56));
    // Cells of 0.5 m: the first point half a cell in from the corner.
    EXPECT_DOUBLE_EQ(field.Raster.Left, -1.75);
    EXPECT_DOUBLE_EQ(field.Raster.Top, 25.75);
    for (const auto& [column, row] : {std::pair{10, 20}, std::pair{3, 50}, std::pair{27, 0}}) {
        const double x = field.Raster.Left + column * 0.5, y = field.Raster.Bottom + row * 0.5;
        EXPECT_NEAR(field.Values.At(column, row), FieldAtPoint(model, x, y).Field, 1e-6) << column << ", " << row;
        EXPECT_EQ(field.Colours.pixel(column, 55 - row), field.Scale.FieldColour(field.Values.At(column, row)))
            << column << ", " << row;
    }
}

// A window computes a point for every 2 x 2 pixels, a partial pair
// included, and no more than a 400 x 300 raster's worth on a large map
// area; a size that is no size gives no raster, hence the note.
TEST(MapPicture, ScreenRasterHasAPointForEveryTwoByTwoPixels)
{
    EXPECT_EQ(ScreenResolution(QSizeF(800, 600)), QSize(400, 300));
    EXPECT_EQ(ScreenResolution(QSizeF(801.5, 3)), QSize(401, 2));
    // A larger area keeps to the same number of points, its shape kept.
    EXPECT_EQ(ScreenResolution(QSizeF(1600, 1200)), QSize(400, 300));
    const QSize large = ScreenResolution(QSizeF(1900, 1000));
    EXPECT_LE(large.width() * large.height(), 400 * 300 + large.width() + large.height());
    EXPECT_NEAR(static_cast<double>(large.width()) / large.height(), 1.9, 0.01);
    EXPECT_EQ(ScreenResolution(QSizeF(-5, std::numeric_limits<double>::quiet_NaN())), QSize(0, 0));
    const CalcSettings model = DefaultModel();
    EXPECT_EQ(ComputeMapField(model, DefaultWorld(model), ScreenResolution(QSizeF(2, 600)), MapMode::Magnitude).Problem,
              MapProblem::EmptyArea);
}

TEST(MapPicture, BandLinesFollowTheModesLevels)
{
    const CalcSettings model = DefaultModel();
    const MapField magnitude = ComputeMapField(model, DefaultWorld(model), QSize(120, 120), MapMode::Magnitude);
    ASSERT_EQ(magnitude.Contours.size(), 2u);
    EXPECT_EQ(magnitude.Contours[0].Level, 70.0);
    EXPECT_EQ(magnitude.Contours[1].Level, 140.0);
    // The default room has 70 mA/m inside it: that line exists.
    EXPECT_FALSE(magnitude.Contours[0].Lines.empty());
    const MapField levels = ComputeMapField(model, DefaultWorld(model), QSize(120, 120), MapMode::Decibels);
    ASSERT_EQ(levels.Contours.size(), 3u);
    EXPECT_EQ(levels.Contours[1].Level, 0.0);
    EXPECT_EQ(levels.Scale.Low, LowestDecibels);
}

// Each band line has its own legend entry, named by its level with its unit
// under the lines' heading, and drawn with dashes of its own, as on the map.
// The lines' own labels name a level as the legend does (the mA/m left to
// the legend), never broken between number and unit.
TEST(MapPicture, TheLegendTellsTheBandLinesApart)
{
    const CalcSettings model = DefaultModel();
    const MapTexts texts = EnglishTexts();
    const struct {
        MapMode mode;
        const char* heading;
        std::vector<QString> levels;
        std::vector<QString> lineLabels;
    } modes[] = {
        {MapMode::Magnitude,
         "Lines at 70 and 140\u00a0mA/m",
         {QStringLiteral("70\u00a0mA/m"), QStringLiteral("140\u00a0mA/m")},
         {QStringLiteral("70"), QStringLiteral("140")}},
        {MapMode::Decibels,
         "Lines at -3, 0 and +3\u00a0dB",
         {QStringLiteral("-3\u00a0dB"), QStringLiteral("0\u00a0dB"), QStringLiteral("+3\u00a0dB")},
         {QStringLiteral("-3\u00a0dB"), QStringLiteral("0\u00a0dB"), QStringLiteral("+3\u00a0dB")}},
    };
    for (const auto& row : modes) {
        MapOptions options;
        options.Mode = row.mode;
        const MapScene scene = BuildMapScene(model, texts, NumberLocale{}, options, nullptr, QFont());
        const std::vector<LegendEntry>& legend = scene.Words.Legend;
        const auto heading = std::find_if(legend.begin(), legend.end(), [](const LegendEntry& entry) {
            return !entry.Symbol;
        });
        ASSERT_NE(heading, legend.end());
        EXPECT_EQ(heading->Text.toStdString(), row.heading);
        ASSERT_GE(static_cast<std::size_t>(legend.end() - heading), row.levels.size() + 1);
        for (std::size_t index = 0; index < row.levels.size(); ++index) {
            const LegendEntry& entry = *(heading + 1 + static_cast<std::ptrdiff_t>(index));
            EXPECT_EQ(entry.Text, row.levels[index]);
            EXPECT_EQ(entry.Symbol, BandLineSymbol(index));
        }
        EXPECT_EQ(scene.Words.LevelLabels, row.lineLabels);
    }

    // Drawn, the three lines of the dB legend look different from each other.
    MapOptions options;
    options.Mode = MapMode::Decibels;
    const MapScene scene = BuildMapScene(model, texts, NumberLocale{}, options, nullptr, QFont());
    QImage picture(400, 400, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const std::vector<LegendLine> legend = LayOutLegend(QRectF(0, 0, 400, 400), scene, false);
    {
        QPainter painter(&picture);
        PaintLegend(painter, legend, scene.Font);
    }
    std::vector<QImage> symbols;
    for (const LegendLine& line : legend)
        if (line.Text.Text.endsWith(QStringLiteral("dB")) && line.Symbol)
            symbols.push_back(picture.copy(line.SymbolBox.toRect()));
    ASSERT_EQ(symbols.size(), 3u);
    for (std::size_t i = 0; i < symbols.size(); ++i)
        for (std::size_t j = i + 1; j < symbols.size(); ++j) EXPECT_NE(symbols[i], symbols[j]) << i << " and " << j;
}

TEST(MapPicture, FigureLinesAreRoundedAsTheReportRoundsThem)
{
    CoverageFigures figures;
    figures.Lowest = 13.4;
    figures.HasReportMinimum = true;
    figures.Minimum = 70.5;
    figures.Maximum = 123.6;
    figures.GeometricMean = 93.4;
    figures.AdjustedCurrent = 1.0712;
    figures.ShareWithin3dB = 0.634;
    figures.ShareWithin3dBAdjusted = 0.815;
    figures.SpillAt1m = 41.5;
    figures.SpillAt3m = 12.2;
    const std::vector<std::string> expected = {
        "Listening area",
        // The true lowest field as the minimum, the report's figures labelled as its own.
        "Minimum: 13\u00a0mA/m",
        "Maximum: 124\u00a0mA/m",
        "Report's minimum (lowest value above 69\u00a0mA/m): 70\u00a0mA/m",
        "Geometric mean of the report's minimum and the maximum: 93\u00a0mA/m",
        "Adjusted current: 1.07\u00a0A",
        "Within 3\u00a0dB of 100\u00a0mA/m: 63\u00a0%",
        "At the adjusted current: 82\u00a0%",
        "Spill at 1\u00a0m: 42\u00a0mA/m",
        "Spill at 3\u00a0m: 12\u00a0mA/m",
    };
    EXPECT_EQ(FigureLines(figures, EnglishTexts(), NumberLocale{}), expected);
}

TEST(MapPicture, FigureLinesWithoutAnAdjustedCurrentOrAFiniteValue)
{
    CoverageFigures figures;
    figures.Maximum = 80.0;
    figures.Lowest = std::numeric_limits<double>::quiet_NaN();
    figures.Minimum = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::string> lines = FigureLines(figures, EnglishTexts(), NumberLocale{",", "."});
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Adjusted current: none"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "At the adjusted current: none"), 1);
    for (const std::string& line : lines) EXPECT_EQ(line.find("Minimum"), std::string::npos) << line;
}

// The report's minimum counts only values above 69 mA/m, whatever their
// size; where no point is above that there is none, and the proposed current
// is the one for a maximum of 100 mA/m.
TEST(MapPicture, FigureLinesWithoutAndWithAStrongReportMinimum)
{
    CoverageFigures weak;
    weak.Lowest = 21.0;
    weak.Maximum = 50.0;
    weak.GeometricMean = 50.0;
    weak.AdjustedCurrent = 2.0;
    const std::vector<std::string> lines = FigureLines(weak, EnglishTexts(), NumberLocale{});
    EXPECT_EQ(lines[1], "Minimum: 21\u00a0mA/m");
    EXPECT_EQ(lines[3], "Report's minimum: none, no point is above 69\u00a0mA/m");
    EXPECT_EQ(lines[4], "Current for a maximum of 100\u00a0mA/m: 2\u00a0A");
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("Geometric mean"), std::string::npos) << line;
        EXPECT_EQ(line.find("Adjusted current"), std::string::npos) << line;
    }

    // Every point above 10000 mA/m: a minimum like any other.
    CoverageFigures strong;
    strong.Lowest = 19000.0;
    strong.Maximum = 30000.0;
    strong.HasReportMinimum = true;
    strong.Minimum = 20000.0;
    strong.GeometricMean = std::sqrt(30000.0 * 20000.0);
    strong.AdjustedCurrent = 0.41;
    const std::vector<std::string> strongLines = FigureLines(strong, EnglishTexts(), NumberLocale{});
    const std::vector<std::string> expected{
        "Minimum: 19000\u00a0mA/m",
        "Maximum: 30000\u00a0mA/m",
        "Report's minimum (lowest value above 69\u00a0mA/m): 20000\u00a0mA/m",
        "Geometric mean of the report's minimum and the maximum: 24495\u00a0mA/m",
        "Adjusted current: 0.41\u00a0A",
    };
    EXPECT_EQ(std::vector<std::string>(strongLines.begin() + 1, strongLines.begin() + 6), expected);

    // No field at all (every current 0, or every point faulting): the note only.
    for (const double lowest : {0.0, std::numeric_limits<double>::quiet_NaN()}) {
        CoverageFigures none;
        none.Lowest = lowest;
        none.SpillAt1m = 0.0;
        const std::vector<std::string> noField{
            "Listening area", "No figures: there is no field in the listening area."};
        EXPECT_EQ(FigureLines(none, EnglishTexts(), NumberLocale{}), noField);
    }
}

TEST(MapPicture, TitleBlockNamesTheDesignItsTextsAndEachLoop)
{
    CalcSettings model = DefaultModel();
    model.ReservedFor = "Hall B";
    model.Date = "1 May";
    model.TwoLoops = true;
    model.Loops[1].Current = 2.5;
    model.Loops[1].Windings = 3;
    model.Loops[1].MeasureHeight = 1.75;
    const std::vector<std::string> expected{"Design: hall.ferrano", "Reserved for: Hall B", "Date: 1 May",
                                            "Loop 1: 1\u00a0A, windings: 1, measure height: 1,2\u00a0m",
                                            "Loop 2: 2,5\u00a0A, windings: 3, measure height: 1,75\u00a0m"};
    EXPECT_EQ(TitleLines(model, "hall.ferrano", EnglishTexts(), NumberLocale{",", "."}), expected);
    model.TwoLoops = false;
    const std::vector<std::string> untitled = TitleLines(model, "", EnglishTexts(), NumberLocale{});
    ASSERT_EQ(untitled.size(), 4u);
    EXPECT_EQ(untitled[0], "Design: not saved");
}

// At measure height 0 the field right at a wire grows without bound: the
// scale's top comes from the listening area, the same however the view is
// zoomed; the fixed scale is the same for every design.
TEST(MapPicture, ScaleTopComesFromTheListeningAreaOrIsFixed)
{
    CalcSettings model = DefaultModel();
    model.Loops[0].MeasureHeight = 0.0;
    const MapField whole = ComputeMapField(model, DefaultWorld(model), QSize(200, 200), MapMode::Magnitude);
    ASSERT_EQ(whole.Problem, MapProblem::None);
    // The middle of the room is near 170 mA/m at height 0: the room spans
    // the scale (a top of 10000, from the points at the wire, would give it
    // one colour).
    const double middle = std::fabs(FieldAtPoint(model, 5.0, 6.0).Field) * 1000.0;
    EXPECT_GT(middle / whole.Scale.High, 0.2);
    EXPECT_LT(middle / whole.Scale.High, 0.8);
    const MapField zoomed = ComputeMapField(model, {-0.5, -0.5, 1.5, 1.5}, QSize(100, 100), MapMode::Magnitude);
    EXPECT_EQ(zoomed.Scale.High, whole.Scale.High);
    // Above the top: the top colour.
    EXPECT_EQ(whole.Scale.FieldColour(50.0f), whole.Scale.FieldColour(static_cast<float>(whole.Scale.High / 1000.0)));

    model.Loops[0].Current = 40.0;
    const MapField fixed = ComputeMapField(model, DefaultWorld(model), QSize(80, 80), MapMode::Magnitude,
                                           ScaleRange::Fixed);
    EXPECT_EQ(fixed.Scale.Low, 0.0);
    EXPECT_EQ(fixed.Scale.High, FixedScaleTop);
    EXPECT_EQ(ComputeMapField(model, DefaultWorld(model), QSize(80, 80), MapMode::Signed, ScaleRange::Fixed).Scale.Low,
              -FixedScaleTop);
}

TEST(MapPicture, UndefinedPointsAreFoundAndListedOnlyWhereThereAreSome)
{
    CalcSettings model = DefaultModel();
    model.Loops[0].MeasureHeight = 0.0;
    // Three points a side over (-1, -1) to (1, 1): the middle column lies on loop 1's wire at X = 0.
    EXPECT_TRUE(HasUndefined(ComputeMapField(model, {-1.0, -1.0, 1.0, 1.0}, QSize(3, 3), MapMode::Magnitude)));
    EXPECT_FALSE(HasUndefined(ComputeMapField(model, {-1.0, -1.0, 1.0, 1.0}, QSize(4, 4), MapMode::Magnitude)));
    const MapTexts texts = EnglishTexts();
    const MapScene scene = BuildMapScene(model, texts, NumberLocale{}, {}, nullptr, QFont());
    const auto listed = [&](bool anyUndefined) {
        const std::vector<LegendLine> legend = LayOutLegend(QRectF(0, 0, 300, 600), scene, anyUndefined);
        return std::any_of(legend.begin(), legend.end(),
                           [](const LegendLine& line) { return line.Symbol == LegendSymbol::Undefined; });
    };
    EXPECT_TRUE(listed(true));
    EXPECT_FALSE(listed(false));
}

TEST(MapPicture, StatusShowsTheFieldAsThePointCalculationDoes)
{
    CalcSettings model = DefaultModel();
    const MapTexts texts = EnglishTexts();
    const double shown = ShownMilliamperes(FieldAtPoint(model, 5.0, 6.0).Field);
    const double level = 20.0 * std::log10(std::fabs(FieldAtPoint(model, 5.0, 6.0).Field) * 1000.0 / 100.0);
    const std::string expected = "X: 5\u00a0m   Y: 6\u00a0m   " + QString::number(shown).toStdString() + "\u00a0mA/m   "
                               + QString::number(level, 'f', 1).toStdString() + "\u00a0dB";
    // Cursor positions are rounded to centimetres first.
    EXPECT_EQ(PointStatus(model, {5.0041, 5.9962}, texts, NumberLocale{}), expected);
    EXPECT_EQ(PointStatus(model, {3.2512, 1.5}, texts, NumberLocale{",", "."}).substr(0, 19),
              "X: 3,25\u00a0m   Y: 1,5");

    // On a wire at measure height 0 the field is undefined; with no current it has no level.
    model.Loops[0].MeasureHeight = 0.0;
    EXPECT_EQ(PointStatus(model, {5.0, 0.0}, texts, NumberLocale{}), "X: 5\u00a0m   Y: 0\u00a0m   undefined");
    model.Loops[0].Current = 0.0;
    EXPECT_EQ(PointStatus(model, {5.0, 6.0}, texts, NumberLocale{}), "X: 5\u00a0m   Y: 6\u00a0m   0\u00a0mA/m");
}

TEST(MapPicture, StatusShowsANegativeFieldOnlyWhereTheModelShowsNegativeValues)
{
    CalcSettings model = DefaultModel();
    const MapTexts texts = EnglishTexts();
    // Outside the loop the field points the other way.
    const WorldPoint outside{-3.0, 5.0};
    const double field = FieldAtPoint(model, outside.X, outside.Y).Field;
    ASSERT_LT(field, 0.0);
    const double magnitude = std::fabs(ShownMilliamperes(field));
    const auto fieldText = [](double milliamperes) {
        return QString::number(milliamperes).toStdString() + "\u00a0mA/m";
    };
    for (const bool showNegative : {false, true}) {
        SCOPED_TRACE(showNegative);
        model.ShowNegativeValues = showNegative;
        const std::string status = PointStatus(model, outside, texts, NumberLocale{});
        const std::string expected = fieldText(showNegative ? -magnitude : magnitude);
        EXPECT_NE(status.find("   " + expected + "   "), std::string::npos) << status;
    }
}

TEST(MapPicture, PngHasItsSizeAndShowsAPicture)
{
    const CalcSettings model = DefaultModel();
    const MapTexts texts = EnglishTexts();
    const MapScene scene = BuildMapScene(model, texts, NumberLocale{}, {}, nullptr, QFont());
    const QImage image = QImage::fromData(MapPng(QSize(640, 480), DefaultWorld(model), scene), "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(640, 480));
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 50u);
}

} // namespace
} // namespace ferrano
