#pragma once

// The field map as a picture: the field in colour with its colour bar, the
// band lines, the loops with their numbered angular points, the listening
// area and the measure point; for exports and prints also the legend and
// the listening area's figures. One drawing serves the window, PNG and PDF
// exports and the printer: everything paints through a QPainter, from a
// scene whose texts are worded already.

#include "map/MapField.h"
#include "map/MapScene.h"
#include "map/MapView.h"

#include <QRectF>

class QPainter;

namespace ferrano {

// The map within view's pixel rectangle (clipped to it): the field or the
// note, band lines, listening area, loops and measure point.
void PaintMap(QPainter& painter, const MapView& view, const MapField& field, const MapScene& scene);

// The colour bar with round ticks, its title, and a hatched square for
// undefined points below it.
void PaintColourBar(QPainter& painter, const QRectF& area, const MapField& field, const MapScene& scene);

// What each line style and the hatching mean; returns the height used.
double PaintLegend(QPainter& painter, const QRectF& area, const MapScene& scene);

// A whole page of its own: the title, the map of world, the colour bar,
// the legend and the figures. Computes its field at most cap points a side.
void PaintMapPage(QPainter& painter, const QRectF& page, const WorldRect& world, const MapScene& scene,
                  int cap = MaxMapSide);

} // namespace ferrano
