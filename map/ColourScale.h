#pragma once

// The colours of the field map: a perceptually uniform scale that readers
// with the common colour-vision deficiencies can still read, one for
// magnitudes and levels and a diverging one for signed fields, and the
// range each kind of map spans.

#include <QRgb>

#include <optional>
#include <span>
#include <vector>

namespace ferrano {

// What the colours of a map show.
enum class MapMode {
    Magnitude, // |H| in mA/m, from 0
    Signed,    // H in mA/m, symmetric around 0
    Decibels,  // 20 log10(|H| / 100 mA/m)
};

// The field shown in a mode's units (mA/m or dB) for a value in A/m; none
// for an undefined value. A field of 0 has no level: it is shown as the
// bottom of the dB scale.
std::optional<double> ShownValue(MapMode mode, float amperesPerMetre);

// The colour at a fraction (0 to 1, clamped) of a mode's scale: viridis for
// magnitudes and levels, dark at 0; for signed fields purple through light
// grey at 0.5 to orange.
QRgb ScaleColour(MapMode mode, double fraction);

// Where undefined points are: a neutral grey that no scale colour matches,
// drawn hatched.
inline constexpr QRgb UndefinedColour = qRgb(90, 90, 90);
inline constexpr QRgb UndefinedHatch = qRgb(175, 175, 175);

// The values a map's colours span, in the mode's units.
struct ColourScale {
    MapMode Mode = MapMode::Magnitude;
    double Low = 0.0;
    double High = 1.0;

    double Fraction(double shown) const; // 0 to 1, clamped
    QRgb Colour(double shown) const { return ScaleColour(Mode, Fraction(shown)); }

    // The colour a computed value (A/m, NaN undefined) is painted in: the
    // nearest of ColourSteps even steps of the scale, within one unit per
    // channel of Colour(ShownValue(...)) and far quicker, as a picture
    // needs it for every point.
    QRgb FieldColour(float amperesPerMetre) const;
};

// Steps of the colour table: finer than a screen or a printer can show.
inline constexpr int ColourSteps = 1024;

// FieldColour of every value, written to colours (as many as values).
void FieldColours(const ColourScale& scale, std::span<const float> amperesPerMetre, QRgb* colours);

// Levels from -20 dB to +10 dB: the band of +-3 dB that matters sits in
// the upper half, fields far below it share the bottom colour.
inline constexpr double LowestDecibels = -20.0;
inline constexpr double HighestDecibels = 10.0;

// The scale of a map of these values (A/m, NaN undefined): from 0 (or
// minus the top, when signed) to a round value at or above the 99th
// percentile of the magnitudes, so that the few points next to a wire do
// not wash out the rest; for levels the fixed dB range.
ColourScale ScaleFor(MapMode mode, std::span<const float> amperesPerMetre);

// Where a magnitude or signed map takes the top of its scale from.
enum class ScaleRange {
    ListeningArea, // from the listening area's field (ScaleForArea)
    Fixed,         // 0 to FixedScaleTop mA/m, the same for every design
};
inline constexpr double FixedScaleTop = 200.0; // mA/m

// A scale whose top comes from the field over the listening area (A/m,
// NaN undefined): a round value at or above the smaller of the area's 99th
// percentile and twice its median magnitude. Neither the fields right at a
// wire (at measure height 0 they grow without bound) nor the world around
// the area decide it, so the scale stays while the view zooms and pans;
// values above the top take the top colour. None when the area has no
// defined value above 0. Levels keep their fixed dB range. The top is one
// of 1, 1.5, 2, 2.5, 3, 4, 5, 6 or 8 times a power of ten.
std::optional<ColourScale> ScaleForArea(MapMode mode, std::span<const float> areaAmperesPerMetre);

// The fixed scale: 0 to FixedScaleTop (-FixedScaleTop to it when signed);
// levels keep their fixed dB range.
ColourScale FixedScale(MapMode mode);

// The smallest of 1, 2, 2.5 and 5 times a power of ten that is at least value (> 0).
double RoundUp(double value);

// Round tick values from low to high, at most maxCount of them, on a step
// of 1, 2, 2.5 or 5 times a power of ten.
std::vector<double> TickValues(double low, double high, int maxCount);

} // namespace ferrano
