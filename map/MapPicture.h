#pragma once

// The field map as a picture: the field in colour with its colour bar, the
// band lines, the loops with their numbered angular points, the listening
// area and the measure point; for exports and prints also the title block,
// the legend and the listening area's figures. One drawing serves the
// window, PNG and PDF exports and the printer: everything paints through a
// QPainter, from a scene whose texts are worded already. Every text is
// first laid out in a box of its own, which the painter is then given:
// the layouts are what tests hold to the page.

#include "map/MapField.h"
#include "map/MapScene.h"
#include "map/MapView.h"

#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace ferrano {

// A text and the box it is drawn in, with the alignment and wrapping of
// Qt::AlignmentFlag and Qt::TextFlag.
struct TextBox {
    QRectF Box;
    QString Text;
    int Flags = 0;
};

// A label on the map: a band line's level or an angular point's number.
// Loop 2's numbers are drawn inverted, light on dark, so that they are
// told apart from loop 1's.
struct MapLabel {
    TextBox Label;
    bool Inverted = false;
};

// True when segment has an end inside box or crosses one of its sides: a
// label placed there would cover the line.
bool SegmentMeetsBox(const QLineF& segment, const QRectF& box);

// The labels of a map in view: each angular point's number beside its
// point and each long enough band line's level on the line, every label
// wholly inside the picture, clear of the wires, of the scale bar and of
// every other label. A label with no such place is left out.
std::vector<MapLabel> LayOutMapLabels(const MapView& view, const MapField& field, const MapScene& scene);

// The map within view's pixel rectangle (clipped to it): the field or the
// note, the grid lines where the scene asks for them, band lines,
// listening area, loops, measure point, labels and the scale bar.
void PaintMap(QPainter& painter, const MapView& view, const MapField& field, const MapScene& scene);

struct ColourBarLayout {
    TextBox Title;
    QRectF Bar;
    std::vector<TextBox> Ticks; // each label centred on its tick
    std::vector<double> TickValues;
    std::optional<QRectF> Undefined; // the hatched square, where some point is undefined
};

// The colour bar in area: its title, the bar, round ticks (without a
// scale none) and, where some point is undefined, the hatched square.
ColourBarLayout LayOutColourBar(const QRectF& area, const ColourScale* scale, bool anyUndefined, const MapScene& scene);
void PaintColourBar(QPainter& painter, const ColourBarLayout& layout, const MapField& field, const MapScene& scene);

// The colour bar of a computed field in area.
void PaintColourBar(QPainter& painter, const QRectF& area, const MapField& field, const MapScene& scene);

// An entry without a symbol is a heading: its box has no width.
struct LegendLine {
    std::optional<LegendSymbol> Symbol = LegendSymbol::Loop1;
    QRectF SymbolBox;
    TextBox Text;
};

// The legend's entries one below the other in a column of area's width;
// Undefined only with anyUndefined.
std::vector<LegendLine> LayOutLegend(const QRectF& area, const MapScene& scene, bool anyUndefined);
void PaintLegend(QPainter& painter, const std::vector<LegendLine>& legend, const QFont& font);

// A whole page: the title and title block across the top, the map, and a
// panel of the colour bar, the legend and the figures beside the map or
// below it, flowed into columns. The type is made smaller, down to a
// limit, until everything fits with a map of a useful size.
struct MapPageLayout {
    QFont Font;
    bool Fits = false; // every text in its box, the map of a useful size
    TextBox Title;     // in bold
    std::vector<TextBox> TitleBlock;
    QRectF MapArea;
    QRectF ColourBarArea;
    std::vector<LegendLine> Legend;
    std::vector<TextBox> Figures;
};

// The layout of a page for a map of world; the legend lists undefined
// points only with anyUndefined.
MapPageLayout LayOutMapPage(const QRectF& page, const WorldRect& world, const MapScene& scene, bool anyUndefined);

// Every box a page is drawn in: the layout's and those of its colour bar
// for field.
struct MapPageDrawing {
    MapPageLayout Page;
    MapField Field;
    ColourBarLayout Bar;
};

// The page as PaintMapPage draws it: the field computed for the map area at
// most cap points a side, the legend listing undefined points only where
// the field has some.
MapPageDrawing LayOutMapPageDrawing(const QRectF& page, const WorldRect& world, const MapScene& scene,
                                    int cap = MaxMapSide);

void PaintMapPage(QPainter& painter, const QRectF& page, const WorldRect& world, const MapScene& scene,
                  int cap = MaxMapSide);

} // namespace ferrano
