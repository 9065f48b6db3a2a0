/*
 * Turns a model, the chosen options and the language's texts into a MapScene whose texts are
 * already QStrings, so painting only places them. BuildMapScene copies the settings and options,
 * then words the title, the colour bar's title, the legend, one label per contour level, the
 * figures and title block (for page texts only) and a note per problem, each through the wording
 * functions and FromUtf8. MapFigures and DesignWorld supply the figures and the frame that go
 * beside a scene.
 */
#include "map/MapScene.h"

#include "lang/TextConversion.h"
#include "map/MapWording.h"

#include <exception>

namespace ferrano {

namespace {

const std::string& ScaleTitle(MapMode mode, const MapTexts& texts)
{
    // Magnitude, and any value outside the named ones, falls through to the magnitude title below.
    switch (mode) {
    case MapMode::Decibels: return texts.ScaleDecibels;
    case MapMode::Signed: return texts.ScaleSigned;
    case MapMode::Magnitude: break;
    }
    return texts.ScaleMagnitude;
}

std::vector<LegendEntry> Legend(const CalcSettings& settings, MapMode mode, const MapTexts& texts,
                                const NumberLocale& locale)
{
    // The first loop is always listed; the second only when the model has two loops.
    std::vector<LegendEntry> legend{{LegendSymbol::Loop1, FromUtf8(texts.LegendLoop1)}};
    if (settings.TwoLoops) legend.push_back({LegendSymbol::Loop2, FromUtf8(texts.LegendLoop2)});
    legend.push_back({LegendSymbol::ListeningArea, FromUtf8(texts.LegendArea)});
    legend.push_back({LegendSymbol::MeasurePoint, FromUtf8(texts.LegendPoint)});
    // The lines' heading, then each line with its own dashes and level, so
    // that a line is known on paper even where no label fits on it.
    legend.push_back({std::nullopt,
                      FromUtf8(mode == MapMode::Decibels ? texts.LegendContoursDecibels : texts.LegendContours)});
    const std::vector<double> levels = ContourLevels(mode);
    for (std::size_t index = 0; index < levels.size(); ++index)
        legend.push_back({BandLineSymbol(index),
                          FromUtf8(LevelLabel(levels[index], mode, LevelPlace::InLegend, texts, locale))});
    legend.push_back({LegendSymbol::Undefined, FromUtf8(texts.LegendUndefined)});
    return legend;
}

} // namespace

WorldRect DesignWorld(const MapScene& scene)
{
    return DesignWorld(scene.Settings, scene.Plan ? scene.Plan->Size() : QSizeF());
}

LegendSymbol BandLineSymbol(std::size_t level)
{
    // Levels beyond the second all share the dash-dotted upper symbol, so a fourth level would be
    // drawn like the third.
    switch (level) {
    case 0: return LegendSymbol::LowerBand;
    case 1: return LegendSymbol::MiddleBand;
    default: return LegendSymbol::UpperBand;
    }
}

std::optional<CoverageFigures> MapFigures(const CalcSettings& settings)
{
    // Any std::exception from the computation, not only a float or format error, yields no
    // figures.
    try {
        return ComputeCoverage(settings);
    } catch (const std::exception&) {
        // A model without figures is drawn without them.
        return std::nullopt;
    }
}

MapScene BuildMapScene(const CalcSettings& settings, const MapTexts& texts, const NumberLocale& locale,
                       const MapOptions& options, const CoverageFigures* figures, const QFont& font)
{
    const MapMode mode = options.Mode;
    // Plan stays empty here; the scene carries no floor-plan picture until one is assigned.
    MapScene scene;
    scene.Settings = settings;
    scene.Mode = mode;
    scene.Range = options.Range;
    scene.Font = font;
    MapWords& words = scene.Words;
    words.Title = FromUtf8(texts.Title);
    words.ScaleTitle = FromUtf8(ScaleTitle(mode, texts));
    words.Legend = Legend(settings, mode, texts, locale);
    for (const double level : ContourLevels(mode))
        words.LevelLabels.push_back(FromUtf8(LevelLabel(level, mode, LevelPlace::OnLine, texts, locale)));
    // Figures need both a non-null pointer and page texts, so a window's scene gets no figures
    // block even when figures exist.
    if (figures && options.PageTexts)
        for (const std::string& line : FigureLines(*figures, texts, locale)) words.Figures.push_back(FromUtf8(line));
    // Notes is indexed by each problem's enum value, so this list must name all five problems for
    // every Note lookup to find its text.
    for (const MapProblem problem :
         {MapProblem::None, MapProblem::EmptyArea, MapProblem::TooLarge, MapProblem::AllUndefined, MapProblem::AllZero})
        words.Notes[static_cast<std::size_t>(problem)] = FromUtf8(ProblemText(problem, texts));
    if (options.PageTexts)
        for (const std::string& line : TitleLines(settings, options.DesignName, texts, locale))
            words.TitleBlock.push_back(FromUtf8(line));
    words.Locale = locale;
    words.ScaleUnit = FromUtf8(texts.Reading.ScaleUnit);
    scene.GridLines = options.GridLines;
    return scene;
}

} // namespace ferrano
