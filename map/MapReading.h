#pragma once

// Reading the map as a plan: a scale bar in metres, grid lines every metre
// or every 5 metres, and a ruler between two points. The scale bar and
// the grid lines belong to every drawing of the map (window, exports,
// prints); the ruler is the window's, drawn until it is dismissed. Each is
// laid out first, so that tests can hold the layout to the picture.

#include "core/NumberText.h"
#include "lang/TextTables.h"
#include "map/MapPicture.h"
#include "map/MapView.h"

#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QString>

#include <optional>
#include <string>

class QPainter;

namespace ferrano {

// ---- Scale bar ----------------------------------------------------------------

// The round length (1, 2 or 5 × 10^n metres) nearest to metres, nearest by
// ratio; none for a length that is not finite and positive.
std::optional<double> RoundScaleLength(double metres);

struct ScaleBarLayout {
    double Metres = 0.0; // the bar's length, round
    QRectF Panel;        // the light ground under bar and label
    QRectF Bar;          // its width Metres at the view's scale
    TextBox Label;       // the length and its unit, above the bar
};

// The scale bar in the bottom-left corner of the view's pixels: a round
// length about a fifth of their width, labelled in locale with unit. None
// where the view is not usable or too small to hold it.
std::optional<ScaleBarLayout> LayOutScaleBar(const MapView& view, const QFont& font, const QString& unit,
                                             const NumberLocale& locale);
void PaintScaleBar(QPainter& painter, const ScaleBarLayout& layout, const QFont& font);

// ---- Grid lines -----------------------------------------------------------------

struct GridSpacing {
    double Step = 0.0;   // metres between lines; 0: no lines
    int StrongEvery = 0; // every n-th line (counted from 0 m) drawn stronger; 0: all light
};

// Lines every metre, every fifth stronger, while they stay at least
// minimumGap pixels apart; else light lines every 5 metres while those
// do; else none.
GridSpacing ChooseGridSpacing(double pixelsPerMetre, double minimumGap);

// The least gap between grid lines for type of this font: a few pixels on
// a screen, as much on paper in proportion.
double GridGap(const QFont& font);

// The grid lines over the view's pixels, at whole multiples of the step.
void PaintGridLines(QPainter& painter, const MapView& view, const QFont& font);

// ---- Ruler ------------------------------------------------------------------------

struct Ruler {
    WorldPoint From, To;
};

// The ruler's length in metres.
double RulerMetres(const Ruler& ruler);

// The ruler's label (its length to the centimetre) and its status line
// (the length and both ends' co-ordinates, to the centimetre), filled from
// the language's patterns. Raise FormatError for a pattern that does not fit.
std::string RulerLabel(const Ruler& ruler, const MapReadingTexts& texts, const NumberLocale& locale);
std::string RulerStatus(const Ruler& ruler, const MapReadingTexts& texts, const NumberLocale& locale);

struct RulerLayout {
    QLineF Line;   // from its start to its end, in pixels
    TextBox Label; // beside the middle of the part in view, inside the view's pixels; empty: none in view
};

RulerLayout LayOutRuler(const MapView& view, const Ruler& ruler, const QString& label, const QFont& font);
void PaintRuler(QPainter& painter, const RulerLayout& layout, const QFont& font);

} // namespace ferrano
