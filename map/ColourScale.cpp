#include "map/ColourScale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ferrano {

namespace {

struct Rgb {
    int R, G, B;
};

// viridis at nine even steps from 0 to 1 (the published table of
// matplotlib's colour map); between the steps the lightness still rises
// monotonically when the colours are interpolated linearly.
constexpr std::array<Rgb, 9> Viridis = {{
    {0x44, 0x01, 0x54},
    {0x47, 0x2d, 0x7b},
    {0x3b, 0x52, 0x8b},
    {0x2c, 0x72, 0x8e},
    {0x21, 0x91, 0x8c},
    {0x28, 0xae, 0x80},
    {0x5e, 0xc9, 0x62},
    {0xad, 0xdc, 0x30},
    {0xfd, 0xe7, 0x25},
}};

// ColorBrewer's PuOr with eleven classes, purple (negative) to orange
// (positive): marked safe for colour-blind readers.
constexpr std::array<Rgb, 11> PurpleOrange = {{
    {0x2d, 0x00, 0x4b},
    {0x54, 0x27, 0x88},
    {0x80, 0x73, 0xac},
    {0xb2, 0xab, 0xd2},
    {0xd8, 0xda, 0xeb},
    {0xf7, 0xf7, 0xf7},
    {0xfe, 0xe0, 0xb6},
    {0xfd, 0xb8, 0x63},
    {0xe0, 0x82, 0x14},
    {0xb3, 0x58, 0x06},
    {0x7f, 0x3b, 0x08},
}};

template <std::size_t N>
QRgb Interpolated(const std::array<Rgb, N>& stops, double fraction)
{
    const double position = std::clamp(fraction, 0.0, 1.0) * static_cast<double>(N - 1);
    const std::size_t below = std::min(static_cast<std::size_t>(position), N - 2);
    const double t = position - static_cast<double>(below);
    const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    const Rgb& a = stops[below];
    const Rgb& b = stops[below + 1];
    return qRgb(mix(a.R, b.R), mix(a.G, b.G), mix(a.B, b.B));
}

// The value below which `share` of the values lie.
// The smallest of 1, 1.5, 2, 2.5, 3, 4, 5, 6 and 8 times a power of ten at
// or above value (> 0): finer than the ticks' steps, so that the area's
// field fills most of the scale.
double ScaleTop(double value)
{
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double step : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0})
        if (step * power >= value * (1.0 - 1e-12)) return step * power;
    return 10.0 * power;
}

float Percentile(std::vector<float> values, double share)
{
    if (values.empty()) return 0.0f;
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

// The scale's colours at ColourSteps even fractions, made once per scale.
const std::array<QRgb, ColourSteps>& ColourTable(MapMode mode)
{
    static const auto make = [](MapMode of) {
        std::array<QRgb, ColourSteps> table{};
        for (int step = 0; step < ColourSteps; ++step)
            table[static_cast<std::size_t>(step)] = ScaleColour(of, static_cast<double>(step) / (ColourSteps - 1));
        return table;
    };
    // Levels share the magnitudes' colours.
    static const std::array<QRgb, ColourSteps> sequential = make(MapMode::Magnitude);
    static const std::array<QRgb, ColourSteps> diverging = make(MapMode::Signed);
    return mode == MapMode::Signed ? diverging : sequential;
}

// Maps a computed value to its step of the table; the arithmetic is the
// one ShownValue and Fraction do, without their checks per value.
class StepFinder {
public:
    explicit StepFinder(const ColourScale& scale) : m_mode(scale.Mode), m_low(scale.Low), m_span(scale.High - scale.Low)
    {
    }

    int Step(float amperesPerMetre) const
    {
        if (!(m_span > 0.0)) return 0;
        const double milliamperes = static_cast<double>(amperesPerMetre) * 1000.0;
        double shown = milliamperes;
        if (m_mode == MapMode::Magnitude) shown = std::fabs(milliamperes);
        else if (m_mode == MapMode::Decibels) shown = Decibels(std::fabs(milliamperes));
        const double fraction = std::clamp((shown - m_low) / m_span, 0.0, 1.0);
        if (!(fraction >= 0.0)) return 0; // a scale with an endless end
        // Within 0 and 1 here: the nearest step is always in the table.
        return static_cast<int>(std::lrint(fraction * (ColourSteps - 1)));
    }

private:
    // Fields below the scale's foot need no logarithm: they all take its
    // lowest colour.
    double Decibels(double milliamperes) const
    {
        if (milliamperes <= m_floor) return LowestDecibels;
        return std::max(LowestDecibels, 20.0 * std::log10(milliamperes / 100.0));
    }

    MapMode m_mode;
    double m_low, m_span;
    double m_floor = 100.0 * std::pow(10.0, LowestDecibels / 20.0);
};

} // namespace

QRgb ColourScale::FieldColour(float amperesPerMetre) const
{
    if (!std::isfinite(amperesPerMetre)) return UndefinedColour;
    return ColourTable(Mode)[static_cast<std::size_t>(StepFinder(*this).Step(amperesPerMetre))];
}

void FieldColours(const ColourScale& scale, std::span<const float> amperesPerMetre, QRgb* colours)
{
    const std::array<QRgb, ColourSteps>& table = ColourTable(scale.Mode);
    const StepFinder finder(scale);
    for (const float value : amperesPerMetre)
        *colours++ = std::isfinite(value) ? table[static_cast<std::size_t>(finder.Step(value))] : UndefinedColour;
}

std::optional<double> ShownValue(MapMode mode, float amperesPerMetre)
{
    if (!std::isfinite(amperesPerMetre)) return std::nullopt;
    const double milliamperes = static_cast<double>(amperesPerMetre) * 1000.0;
    switch (mode) {
    case MapMode::Magnitude: return std::fabs(milliamperes);
    case MapMode::Signed: return milliamperes;
    case MapMode::Decibels:
        if (milliamperes == 0.0) return LowestDecibels;
        return std::max(LowestDecibels, 20.0 * std::log10(std::fabs(milliamperes) / 100.0));
    }
    return std::nullopt;
}

QRgb ScaleColour(MapMode mode, double fraction)
{
    if (std::isnan(fraction)) fraction = 0.0;
    return mode == MapMode::Signed ? Interpolated(PurpleOrange, fraction) : Interpolated(Viridis, fraction);
}

double ColourScale::Fraction(double shown) const
{
    const double span = High - Low;
    if (!(span > 0.0) || !std::isfinite(shown)) return 0.0;
    return std::clamp((shown - Low) / span, 0.0, 1.0);
}

double RoundUp(double value)
{
    if (!(value > 0.0) || !std::isfinite(value)) return 1.0;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double step : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (step * power >= value * (1.0 - 1e-12)) return step * power;
    return 10.0 * power;
}

ColourScale ScaleFor(MapMode mode, std::span<const float> amperesPerMetre)
{
    if (mode == MapMode::Decibels) return {mode, LowestDecibels, HighestDecibels};
    // Chosen among the values as they are stored: scaling to mA/m keeps
    // their order, and floats are half the memory to sort through.
    std::vector<float> magnitudes;
    magnitudes.reserve(amperesPerMetre.size());
    for (const float value : amperesPerMetre)
        if (std::isfinite(value)) magnitudes.push_back(std::fabs(value));
    const double top = RoundUp(static_cast<double>(Percentile(std::move(magnitudes), 0.99)) * 1000.0);
    return mode == MapMode::Signed ? ColourScale{mode, -top, top} : ColourScale{mode, 0.0, top};
}

std::optional<ColourScale> ScaleForArea(MapMode mode, std::span<const float> areaAmperesPerMetre)
{
    if (mode == MapMode::Decibels) return ColourScale{mode, LowestDecibels, HighestDecibels};
    std::vector<float> magnitudes;
    magnitudes.reserve(areaAmperesPerMetre.size());
    for (const float value : areaAmperesPerMetre)
        if (std::isfinite(value)) magnitudes.push_back(std::fabs(value));
    if (magnitudes.empty()) return std::nullopt;
    const double median = static_cast<double>(Percentile(magnitudes, 0.5));
    const double high = static_cast<double>(Percentile(std::move(magnitudes), 0.99));
    const double chosen = std::min(high, 2.0 * median) * 1000.0;
    if (!(chosen > 0.0) || !std::isfinite(chosen)) return std::nullopt;
    const double top = ScaleTop(chosen);
    return mode == MapMode::Signed ? ColourScale{mode, -top, top} : ColourScale{mode, 0.0, top};
}

ColourScale FixedScale(MapMode mode)
{
    switch (mode) {
    case MapMode::Decibels: return {mode, LowestDecibels, HighestDecibels};
    case MapMode::Signed: return {mode, -FixedScaleTop, FixedScaleTop};
    case MapMode::Magnitude: break;
    }
    return {mode, 0.0, FixedScaleTop};
}

std::vector<double> TickValues(double low, double high, int maxCount)
{
    std::vector<double> ticks;
    if (!(high > low) || !std::isfinite(high - low) || maxCount < 2) return ticks;
    const double step = RoundUp((high - low) / (maxCount - 1));
    const double first = std::ceil(low / step - 1e-9) * step;
    for (int i = 0;; ++i) {
        const double tick = first + i * step;
        if (tick > high + step * 1e-9 || i >= maxCount) break;
        ticks.push_back(std::fabs(tick) < step * 1e-9 ? 0.0 : tick);
    }
    return ticks;
}

} // namespace ferrano
