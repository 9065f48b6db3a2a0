// The map's colours: readable lightness order, the published ends, a grey
// for undefined points that no scale colour is mistaken for, and the
// ranges and ticks the colour bar shows.

#include "map/ColourScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ferrano {
namespace {

// CIE L* of an sRGB colour, computed here from the standard's formulas.
double Lightness(QRgb colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double y = 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
    return y > 216.0 / 24389.0 ? 116.0 * std::cbrt(y) - 16.0 : y * 24389.0 / 27.0;
}

constexpr int Steps = 256;

double Fraction(int step)
{
    return static_cast<double>(step) / (Steps - 1);
}

TEST(ColourScale, MagnitudeAndLevelsRiseInLightnessFromTheirPublishedEnds)
{
    for (const MapMode mode : {MapMode::Magnitude, MapMode::Decibels}) {
        EXPECT_EQ(ScaleColour(mode, 0.0), qRgb(0x44, 0x01, 0x54));
        EXPECT_EQ(ScaleColour(mode, 1.0), qRgb(0xfd, 0xe7, 0x25));
        // Neighbouring steps may round to the same 8-bit colour; a sixteenth
        // of the scale apart they must differ.
        for (int step = 1; step < Steps; ++step)
            EXPECT_GE(Lightness(ScaleColour(mode, Fraction(step))), Lightness(ScaleColour(mode, Fraction(step - 1))))
                << "step " << step;
        for (int sixteenth = 1; sixteenth <= 16; ++sixteenth)
            EXPECT_GT(Lightness(ScaleColour(mode, sixteenth / 16.0)),
                      Lightness(ScaleColour(mode, (sixteenth - 1) / 16.0)) + 1.0)
                << sixteenth << "/16";
    }
}

TEST(ColourScale, SignedIsLightestAtZeroAndDarkensTowardsBothEnds)
{
    const MapMode mode = MapMode::Signed;
    // Interpolating in sRGB wobbles the lightness by a few hundredths.
    const double wobble = 0.2;
    for (int step = 1; step < Steps; ++step) {
        const double here = Lightness(ScaleColour(mode, Fraction(step)));
        const double before = Lightness(ScaleColour(mode, Fraction(step - 1)));
        if (Fraction(step) <= 0.5) {
            EXPECT_GE(here, before - wobble) << "step " << step;
        } else if (Fraction(step - 1) >= 0.5) {
            EXPECT_LE(here, before + wobble) << "step " << step;
        }
    }
    EXPECT_GT(Lightness(ScaleColour(mode, 0.5)), Lightness(ScaleColour(mode, 0.25)) + 10.0);
    EXPECT_GT(Lightness(ScaleColour(mode, 0.5)), Lightness(ScaleColour(mode, 0.75)) + 10.0);
    // The two signs differ in hue, not only in lightness: purple against orange.
    const QRgb negative = ScaleColour(mode, 0.0), positive = ScaleColour(mode, 1.0);
    EXPECT_GT(qBlue(negative), qRed(negative));
    EXPECT_GT(qRed(positive), qBlue(positive));
}

TEST(ColourScale, UndefinedGreyMatchesNoScaleColour)
{
    for (const MapMode mode : {MapMode::Magnitude, MapMode::Signed}) {
        for (int step = 0; step < Steps; ++step) {
            const QRgb colour = ScaleColour(mode, Fraction(step));
            const int distance = std::abs(qRed(colour) - qRed(UndefinedColour))
                               + std::abs(qGreen(colour) - qGreen(UndefinedColour))
                               + std::abs(qBlue(colour) - qBlue(UndefinedColour));
            EXPECT_GT(distance, 60) << "step " << step;
        }
    }
}

TEST(ColourScale, OutOfRangeAndNaNFractionsStayOnTheScale)
{
    EXPECT_EQ(ScaleColour(MapMode::Magnitude, -3.0), ScaleColour(MapMode::Magnitude, 0.0));
    EXPECT_EQ(ScaleColour(MapMode::Magnitude, 7.0), ScaleColour(MapMode::Magnitude, 1.0));
    EXPECT_EQ(ScaleColour(MapMode::Magnitude, std::numeric_limits<double>::quiet_NaN()),
              ScaleColour(MapMode::Magnitude, 0.0));
    const ColourScale empty{MapMode::Magnitude, 5.0, 5.0};
    EXPECT_EQ(empty.Fraction(5.0), 0.0);
}

TEST(ColourScale, ShownValuesInEachMode)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_NEAR(*ShownValue(MapMode::Magnitude, -0.07f), 70.0, 1e-5);
    EXPECT_NEAR(*ShownValue(MapMode::Signed, -0.07f), -70.0, 1e-5);
    EXPECT_NEAR(*ShownValue(MapMode::Decibels, 0.1f), 0.0, 1e-6);
    EXPECT_NEAR(*ShownValue(MapMode::Decibels, -0.2f), 6.0206, 1e-3);
    EXPECT_EQ(*ShownValue(MapMode::Decibels, 0.0f), LowestDecibels);
    for (const MapMode mode : {MapMode::Magnitude, MapMode::Signed, MapMode::Decibels}) {
        EXPECT_FALSE(ShownValue(mode, nan));
        EXPECT_FALSE(ShownValue(mode, inf));
    }
}

// A picture colours its points from a table of the scale: each colour
// within one unit per channel of the scale's own colour for the value.
TEST(ColourScale, PictureColoursFollowTheScaleInEachMode)
{
    const ColourScale scales[] = {{MapMode::Magnitude, 0.0, 200.0},
                                  {MapMode::Signed, -250.0, 250.0},
                                  {MapMode::Decibels, LowestDecibels, HighestDecibels}};
    for (const ColourScale& scale : scales) {
        for (int step = -1200; step <= 1200; ++step) {
            // From beyond the negative end to beyond the positive one, 0 included.
            const float value = static_cast<float>(step) * 0.00029f;
            const QRgb exact = scale.Colour(*ShownValue(scale.Mode, value));
            const QRgb shown = scale.FieldColour(value);
            ASSERT_LE(std::abs(qRed(shown) - qRed(exact)), 1) << static_cast<int>(scale.Mode) << ": " << value;
            ASSERT_LE(std::abs(qGreen(shown) - qGreen(exact)), 1) << static_cast<int>(scale.Mode) << ": " << value;
            ASSERT_LE(std::abs(qBlue(shown) - qBlue(exact)), 1) << static_cast<int>(scale.Mode) << ": " << value;
        }
        EXPECT_EQ(scale.FieldColour(std::numeric_limits<float>::quiet_NaN()), UndefinedColour);
        EXPECT_EQ(scale.FieldColour(-std::numeric_limits<float>::infinity()), UndefinedColour);
        const float row[] = {0.05f, std::numeric_limits<float>::quiet_NaN(), -0.12f};
        QRgb colours[3] = {};
        FieldColours(scale, row, colours);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(colours[i], scale.FieldColour(row[i])) << i;
    }
    // A scale without a finite end has no fraction to give: its foot, never
    // a step outside the table.
    const ColourScale endless{MapMode::Magnitude, -std::numeric_limits<double>::infinity(), 10.0};
    EXPECT_EQ(endless.FieldColour(0.05f), ScaleColour(MapMode::Magnitude, 0.0));
}

TEST(ColourScale, RangeEndsOnARoundValueAboveMostOfTheField)
{
    // 99 points up to 0.099 A/m and one next to a wire at 50 A/m: the
    // wire's point must not set the scale.
    std::vector<float> values;
    for (int i = 1; i <= 99; ++i) values.push_back(static_cast<float>(i) / 1000.0f);
    values.push_back(50.0f);
    values.push_back(std::numeric_limits<float>::quiet_NaN());
    const ColourScale magnitude = ScaleFor(MapMode::Magnitude, values);
    EXPECT_EQ(magnitude.Low, 0.0);
    EXPECT_EQ(magnitude.High, 100.0);
    const ColourScale signedScale = ScaleFor(MapMode::Signed, values);
    EXPECT_EQ(signedScale.Low, -signedScale.High);
    EXPECT_EQ(signedScale.High, 100.0);
    const ColourScale levels = ScaleFor(MapMode::Decibels, values);
    EXPECT_EQ(levels.Low, LowestDecibels);
    EXPECT_EQ(levels.High, HighestDecibels);
}

TEST(ColourScale, RoundUpAndTicks)
{
    struct Case {
        double Value, Expected;
    };
    for (const Case& c : {Case{0.7, 1.0}, Case{1.0, 1.0}, Case{1.2, 2.0}, Case{2.2, 2.5}, Case{3.0, 5.0},
                          Case{6.0, 10.0}, Case{99.0, 100.0}, Case{140.0, 200.0}, Case{0.03, 0.05}})
        EXPECT_DOUBLE_EQ(RoundUp(c.Value), c.Expected) << c.Value;
    EXPECT_EQ(TickValues(0.0, 200.0, 6), (std::vector<double>{0.0, 50.0, 100.0, 150.0, 200.0}));
    EXPECT_EQ(TickValues(-20.0, 10.0, 7), (std::vector<double>{-20.0, -15.0, -10.0, -5.0, 0.0, 5.0, 10.0}));
    EXPECT_EQ(TickValues(-100.0, 100.0, 5), (std::vector<double>{-100.0, -50.0, 0.0, 50.0, 100.0}));
    EXPECT_TRUE(TickValues(3.0, 3.0, 5).empty());
    EXPECT_TRUE(TickValues(0.0, std::numeric_limits<double>::infinity(), 5).empty());
}

} // namespace
} // namespace ferrano
