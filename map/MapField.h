#pragma once

// The field behind a map picture: the raster over one world rectangle, its
// colours and band lines, or the reason no picture can be made.

#include "core/FieldMap.h"
#include "core/LoopModel.h"
#include "map/ColourScale.h"
#include "map/Contours.h"
#include "map/MapView.h"

#include <QImage>
#include <QSize>
#include <QSizeF>

#include <vector>

namespace ferrano {

// Why a map shows a note instead of a picture.
enum class MapProblem {
    None,
    EmptyArea,    // the area to show has no size, or no finite one
    TooLarge,     // the raster it needs is beyond what can be computed
    AllUndefined, // no point of the area has a defined field
    AllZero,      // every defined point is 0: no scale can be made
};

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
// MaxMapSide), on a scale taken from range; never throws for a model the
// map cannot show, but sets the problem instead.
MapField ComputeMapField(const CalcSettings& settings, const WorldRect& world, QSize resolution, MapMode mode,
                         ScaleRange range = ScaleRange::ListeningArea, int cap = MaxMapSide);

// The points a listening area's scale is taken from, per side.
inline constexpr int ScaleRasterSide = 64;

// The scale of a map of settings in mode: fixed, or from the listening
// area's field (ScaleForArea, on ScaleRasterSide x ScaleRasterSide
// points), or where the area gives none from the values shown (ScaleFor).
ColourScale MapScale(const CalcSettings& settings, MapMode mode, ScaleRange range, std::span<const float> shown);

// True when some point of a computed map is undefined.
bool HasUndefined(const MapField& field);

// The raster a window computes for a map area of pixels: a point for every
// 2 x 2 pixels, drawn smoothly scaled, and on a map area larger than
// 800 x 600 pixels a point for as many pixels as keep the raster within
// ScreenMapPoints. The field is smooth enough that the picture looks the
// same, and a redraw stays quick, so that the map keeps up with zooming,
// panning and every change of the model. Exports and prints compute a
// point for every pixel.
inline constexpr double ScreenMapPoints = 400.0 * 300.0;
QSize ScreenResolution(QSizeF pixels);

} // namespace ferrano
