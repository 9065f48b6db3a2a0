/*
 * Tests the loop model's defaults and storing rules. SetDefaults fills a CalcSettings with a fixed
 * rectangle for each loop and a grid over it. StoreAngularPointCount keeps the point list one
 * entry longer than the count, and the Stored* functions clamp converted integers into the ranges
 * the fields allow. CopyLoop1 makes loop 2 equal to loop 1. Each test takes its starting model
 * from Defaults, so every one begins from the same state.
 */
#include "core/LoopModel.h"

#include <gtest/gtest.h>

#include <ostream>

#include <limits>
#include <vector>

namespace ferrano {
namespace {

// Four segments in five entries, the last repeating the first, which is why the default count is
// 4.
const std::vector<AngularPoint> DefaultRectangle{{0, 0}, {0, 12}, {10, 12}, {10, 0}, {0, 0}};

CalcSettings Defaults()
{
    CalcSettings settings;
    // The second argument is stored in Date as given, which the first test checks.
    SetDefaults(settings, "12-12-2026");
    return settings;
}

TEST(LoopModel, DefaultsAreTheRectangleAndItsGrid)
{
    const CalcSettings settings = Defaults();
    // Every loop in the model gets the same default current, height, windings and rectangle.
    for (const LoopSettings& loop : settings.Loops) {
        EXPECT_EQ(loop.Current, 1.0);
        EXPECT_EQ(loop.MeasureHeight, 1.2);
        EXPECT_EQ(loop.Windings, 1);
        EXPECT_EQ(loop.AngularPointCount, 4);
        EXPECT_EQ(loop.AngularPoints, DefaultRectangle);
    }
    EXPECT_FALSE(settings.TwoLoops);
    EXPECT_FALSE(settings.Quadrature);
    EXPECT_TRUE(settings.FieldIntensityInMaPerM);
    EXPECT_FALSE(settings.ShowNegativeValues);
    EXPECT_EQ(settings.Date, "12-12-2026");
    EXPECT_EQ(settings.ReservedFor, "");
    EXPECT_EQ(settings.StartX, 0.0);
    EXPECT_EQ(settings.StartY, 0.0);
    EXPECT_EQ(settings.FinalX, 10.0);
    EXPECT_EQ(settings.FinalY, 12.0);
    // ResultsX and ResultsY here are each one more than FinalX and FinalY.
    EXPECT_EQ(settings.ResultsX, 11);
    EXPECT_EQ(settings.ResultsY, 13);
    // The default measure point lies at the rectangle's centre, halfway along 10 and 12.
    EXPECT_EQ(settings.MeasurePointX, 5.0);
    EXPECT_EQ(settings.MeasurePointY, 6.0);
}

TEST(LoopModel, SetDefaultsLeavesNothingOfTheEarlierModel)
{
    CalcSettings settings = Defaults();
    // Every field is changed first, including a point list longer than the default. Equality with
    // a fresh Defaults then shows that SetDefaults resets all of them rather than only some.
    for (LoopSettings& loop : settings.Loops) {
        loop.Current = -3;
        loop.Windings = 7;
        loop.AngularPointCount = 6;
        loop.AngularPoints.assign(7, AngularPoint{4, 4});
    }
    settings.TwoLoops = settings.Quadrature = settings.ShowNegativeValues = true;
    settings.FieldIntensityInMaPerM = false;
    settings.ReservedFor = "hall";
    settings.ResultsX = 40;

    SetDefaults(settings, "12-12-2026");
    EXPECT_EQ(settings, Defaults());
}

TEST(LoopModel, ChangingTheCountResizesThePointList)
{
    LoopSettings loop = Defaults().Loops[0];

    // Raising the count from 4 to 6 appends two {0, 0} entries, giving seven entries for six
    // segments. Lowering it to 3 cuts from the end, so the rectangle's closing entry is dropped
    // and the loop is left open.
    StoreAngularPointCount(loop, 6);
    EXPECT_EQ(loop.AngularPointCount, 6);
    std::vector<AngularPoint> expected = DefaultRectangle;
    expected.insert(expected.end(), {{0, 0}, {0, 0}});
    EXPECT_EQ(loop.AngularPoints, expected);

    StoreAngularPointCount(loop, 3);
    EXPECT_EQ(loop.AngularPointCount, 3);
    EXPECT_EQ(loop.AngularPoints, (std::vector<AngularPoint>{{0, 0}, {0, 12}, {10, 12}, {10, 0}}));
}

TEST(LoopModel, AnUnchangedCountLeavesThePointListAlone)
{
    LoopSettings loop = Defaults().Loops[0];
    loop.AngularPoints.push_back({3, 3}); // not of the count's making, and not touched
    // -4 is taken as 4, the count already held, so the list keeps its sixth entry. The list is
    // resized only when the stored count changes.
    StoreAngularPointCount(loop, -4);
    EXPECT_EQ(loop.AngularPoints.size(), 6u);
}

struct ClampRow {
    const char* name;

    friend std::ostream& operator<<(std::ostream& out, const ClampRow& row) { return out << row.name; }
    // The storing function under test: it takes the converted integer and returns the value to be
    // stored.
    std::int32_t (*rule)(std::int32_t);
    std::int32_t converted;
    std::int32_t stored;
};

class StoringRules : public testing::TestWithParam<ClampRow> {};

TEST_P(StoringRules, ClampAsTheFieldsPromise)
{
    EXPECT_EQ(GetParam().rule(GetParam().converted), GetParam().stored);
}

constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

// Int32Min has no int32 absolute value, so windings store Int32Max, while the point count, capped
// anyway, stores 40. Results are not made absolute, so -5 clamps up to 2.
INSTANTIATE_TEST_SUITE_P(
    LoopModel, StoringRules,
    testing::Values(
        // Windings: absolute value, 0 becomes 1, no upper limit.
        ClampRow{"WindingsZero", StoredWindings, 0, 1}, ClampRow{"WindingsNegative", StoredWindings, -2, 2},
        ClampRow{"Windings500", StoredWindings, 500, 500},
        ClampRow{"WindingsMostNegative", StoredWindings, Int32Min, Int32Max},
        // Angular points: absolute value, 2 to 40.
        ClampRow{"PointsNegative", StoredAngularPointCount, -7, 7},
        ClampRow{"PointsOne", StoredAngularPointCount, 1, 2}, ClampRow{"PointsZero", StoredAngularPointCount, 0, 2},
        ClampRow{"Points40", StoredAngularPointCount, 40, 40}, ClampRow{"Points41", StoredAngularPointCount, 41, 40},
        ClampRow{"PointsMostNegative", StoredAngularPointCount, Int32Min, 40},
        // Results: no absolute value, 2 to 40.
        ClampRow{"ResultsOne", StoredResultsCount, 1, 2}, ClampRow{"ResultsNegative", StoredResultsCount, -5, 2},
        ClampRow{"Results11", StoredResultsCount, 11, 11}, ClampRow{"Results100", StoredResultsCount, 100, 40}),
    [](const testing::TestParamInfo<ClampRow>& info) { return std::string(info.param.name); });

TEST(LoopModel, MagnitudeOfTheMostNegativeIntegerDoesNotOverflow)
{
    // The expected 2147483648 is one beyond Int32Max, so Magnitude must return a type wider than
    // int32 to hold it.
    EXPECT_EQ(Magnitude(Int32Min), 2147483648LL);
    EXPECT_EQ(Magnitude(-5), 5);
}

TEST(LoopModel, CopyLoop1CopiesEveryEntryWhateverLoop2Held)
{
    CalcSettings settings = Defaults();
    LoopSettings& loop1 = settings.Loops[0];
    StoreAngularPointCount(loop1, 6);
    loop1.AngularPoints[5] = {3, 4};
    loop1.AngularPoints[6] = {0, 0};
    loop1.Current = 2.5;
    loop1.MeasureHeight = 0.8;
    loop1.Windings = 3;
    // Loop 2 is cut to two segments while loop 1 has six, so the copy must resize loop 2's list to
    // seven entries rather than only overwrite the entries it had.
    StoreAngularPointCount(settings.Loops[1], 2);

    CopyLoop1(settings);
    EXPECT_EQ(settings.Loops[1], loop1);
    EXPECT_EQ(settings.Loops[1].AngularPoints.size(), 7u);
}

} // namespace
} // namespace ferrano
