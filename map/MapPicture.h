#pragma once

// The field map as a picture: the field in colour with its colour bar, the
// band lines, the loops with their numbered angular points, the listening
// area and the measure point; for exports and prints also the legend and
// the listening area's figures. One drawing serves the window, PNG and PDF
// exports and the printer: everything paints through a QPainter.

#include "core/Coverage.h"
#include "core/FieldMap.h"
#include "core/LoopModel.h"
#include "core/NumberText.h"
#include "lang/TextTables.h"
#include "map/ColourScale.h"
#include "map/Contours.h"
#include "map/MapView.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <string>
#include <utility>
#include <vector>

class QPainter;

namespace ferrano {

// Why a map shows a note instead of a picture.
enum class MapProblem {
    None,
    EmptyArea,    // the area to show has no size, or no finite one
    TooLarge,     // the raster it needs is beyond what can be computed
    AllUndefined, // no point of the area has a defined field
    AllZero,      // every defined point is 0: no scale can be made
};

// The note for a problem, from the language; empty for none.
const std::string& ProblemText(MapProblem problem, const MapTexts& texts);

// What the values of a computed map allow.
MapProblem ProblemOf(const FieldMap& map);

// The band lines of a mode, in its units: the report's limits of 70 and
// 140 mA/m, or -3, 0 and +3 dB re 100 mA/m.
std::vector<double> ContourLevels(MapMode mode);

struct LevelLines {
    double Level = 0.0; // in the mode's units
    std::vector<ContourLine> Lines;
};

// The field over one world rectangle at one resolution and everything
// drawn from it.
struct MapField {
    MapProblem Problem = MapProblem::None;
    MapRaster Raster;
    FieldMap Values;
    ColourScale Scale;
    QImage Colours; // one pixel per raster point, the top row first
    std::vector<LevelLines> Contours;
};

// Computes world at resolution pixels, each side capped at cap (at most
// MaxMapSide); never throws for a model the map cannot show, but sets the
// problem instead.
MapField ComputeMapField(const CalcSettings& settings, const WorldRect& world, QSize resolution, MapMode mode,
                         int cap = MaxMapSide);

// The raster a window computes for a map area of pixels: a point for every
// 2 x 2 pixels, drawn smoothly scaled, and on a map area larger than
// 800 x 600 pixels a point for as many pixels as keep the raster within
// ScreenMapPoints. The field is smooth enough that the picture looks the
// same, and a redraw stays quick, so that the map keeps up with zooming,
// panning and every change of the model. Exports and prints compute a
// point for every pixel.
inline constexpr double ScreenMapPoints = 400.0 * 300.0;
QSize ScreenResolution(QSizeF pixels);

// What a drawing needs beside the field.
struct MapScene {
    const CalcSettings* Settings = nullptr;
    const MapTexts* Texts = nullptr;
    NumberLocale Locale;
    QFont Font; // sized for the device painted on
    MapMode Mode = MapMode::Magnitude;
    const CoverageFigures* Figures = nullptr; // none: no figures block
};

// The map within view's pixel rectangle (clipped to it): the field or the
// note, band lines, listening area, loops and measure point.
void PaintMap(QPainter& painter, const MapView& view, const MapField& field, const MapScene& scene);

// The colour bar with round ticks, its title, and a hatched square for
// undefined points below it.
void PaintColourBar(QPainter& painter, const QRectF& area, const MapField& field, const MapScene& scene);

// What each line style and the hatching mean; returns the height used.
double PaintLegend(QPainter& painter, const QRectF& area, const MapScene& scene);

// The figures block as lines, filled in the locale; raises FormatError for
// a pattern that does not fit.
std::vector<std::string> FigureLines(const CoverageFigures& figures, const MapTexts& texts, const NumberLocale& locale);

// A whole page of its own: the title, the map of world, the colour bar,
// the legend and (with scene.Figures) the figures. Computes its field at
// most cap points a side.
void PaintMapPage(QPainter& painter, const QRectF& page, const WorldRect& world, const MapScene& scene,
                  int cap = MaxMapSide);

// The status line for a world position: X and Y rounded to centimetres,
// and the field there exactly as the point calculation shows it, in mA/m
// and in dB re 100 mA/m. Raises FormatError for a pattern that does not fit.
std::string PointStatus(const CalcSettings& settings, WorldPoint point, const MapTexts& texts,
                        const NumberLocale& locale);

} // namespace ferrano
