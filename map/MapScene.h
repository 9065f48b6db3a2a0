#pragma once

// What a drawing of the map needs beside its field: the model, what the
// colours show, and every text already worded, so that painting only
// places them. The window, its exports and prints, and the command line's
// --map build it through the one BuildMapScene.

#include "core/Coverage.h"
#include "core/LoopModel.h"
#include "core/NumberText.h"
#include "lang/TextTables.h"
#include "map/ColourScale.h"
#include "map/FloorPlanPicture.h"
#include "map/MapField.h"

#include <QFont>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ferrano {

// The symbol a legend entry is drawn with. The band lines differ by their
// dashes: the lowest dashed, the next solid, a third dash-dotted.
enum class LegendSymbol { Loop1, Loop2, ListeningArea, MeasurePoint, Undefined, LowerBand, MiddleBand, UpperBand };

// The symbol of band line level, from 0 for the lowest.
LegendSymbol BandLineSymbol(std::size_t level);

// An entry without a symbol heads the entries after it.
struct LegendEntry {
    std::optional<LegendSymbol> Symbol = LegendSymbol::Loop1;
    QString Text;
};

struct MapWords {
    QString Title;      // of a page of its own
    QString ScaleTitle; // above the colour bar
    std::vector<LegendEntry> Legend;
    std::vector<QString> LevelLabels; // one for each of ContourLevels(mode)
    std::vector<QString> Figures;     // the heading first; empty: no figures block
    std::vector<QString> TitleBlock;  // the design, its texts and its loops
    std::array<QString, 5> Notes;     // by MapProblem
    NumberLocale Locale;              // for the numbers of the colour bar and the scale bar
    QString ScaleUnit;                // after the scale bar's length

    const QString& Note(MapProblem problem) const { return Notes[static_cast<std::size_t>(problem)]; }
};

// What the user chose to see, beside the model.
struct MapOptions {
    MapMode Mode = MapMode::Magnitude;
    ScaleRange Range = ScaleRange::ListeningArea;
    std::string DesignName; // the design's file name; empty when not saved
    // The title block and the figures are worded for a page of its own;
    // a window shows neither on its picture.
    bool PageTexts = true;
    bool GridLines = false; // every 1 m or 5 m, as the zoom allows
};

struct MapScene {
    CalcSettings Settings;
    MapMode Mode = MapMode::Magnitude;
    ScaleRange Range = ScaleRange::ListeningArea;
    MapWords Words;
    QFont Font; // sized for the device painted on
    // The floor plan's picture, placed as Settings.Plan says; none: the
    // design has no plan, or its picture could not be read.
    std::shared_ptr<const FloorPlanPicture> Plan;
    bool GridLines = false; // as MapOptions::GridLines
};

// What a map of the scene's whole design shows: the listening area, the
// loops, the measure point and the floor plan's picture, with a margin for
// the field that spills out (see DesignWorld of a model). Fit and every
// export frame this, whatever part a window shows.
WorldRect DesignWorld(const MapScene& scene);

// The listening area's figures for a map; none where the model gives none.
std::optional<CoverageFigures> MapFigures(const CalcSettings& settings);

// The scene of a model with its texts worded in locale; without figures no
// figures block. Raises FormatError for a pattern that does not fit (only
// the page's texts take values that a pattern may not fit).
MapScene BuildMapScene(const CalcSettings& settings, const MapTexts& texts, const NumberLocale& locale,
                       const MapOptions& options, const CoverageFigures* figures, const QFont& font);

} // namespace ferrano
