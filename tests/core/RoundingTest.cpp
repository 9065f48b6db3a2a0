/*
 * Checks the rounding helpers: adding a half and truncating, rounding halves to even into a 64-bit
 * integer, rounding to hundredths and tenths, truncating to tenths and converting to a 32-bit
 * integer. Values out of range are refused with FloatError.
 */
#include "core/Rounding.h"

#include "core/FloatError.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>

namespace ferrano {
namespace {

TEST(Rounding, AddHalfAndTruncateCutsTowardZero)
{
    EXPECT_EQ(AddHalfAndTruncate(77.984), 78);
    EXPECT_EQ(AddHalfAndTruncate(-10.97), -10);
    // Adding 0.5 to -2.5 gives -2.0, so this case is not pulled away from zero; -0.7 becomes -0.2
    // and truncates to 0.
    EXPECT_EQ(AddHalfAndTruncate(-2.5), -2);
    EXPECT_EQ(AddHalfAndTruncate(2.5), 3);
    EXPECT_EQ(AddHalfAndTruncate(-0.7), 0);
}

TEST(Rounding, HalvesToEven)
{
    const struct {
        double value;
        std::int64_t rounded;
    } rows[] = {{2.5, 2},       {3.5, 4},  {-2.5, -2},
                {0.5, 0},       {1.5, 2},  {93.47, 93},
                {774.597, 775}, {-0.4, 0}, {9.0e18, 9000000000000000000LL}};
    for (const auto& row : rows) EXPECT_EQ(RoundHalfEven64(row.value), row.rounded) << row.value;
}

TEST(Rounding, HalvesToEvenRefusesWhatDoesNotFit)
{
    // 9.3e18 lies beyond the 64-bit range of about 9.22e18, as do infinity and NaN.
    for (double value :
         {9.3e18, -9.3e18, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        try {
            RoundHalfEven64(value);
            // Reached only when no FloatError was thrown.
            ADD_FAILURE() << value;
        } catch (const FloatError& error) {
            EXPECT_EQ(error.fault(), FloatFault::InvalidOperation);
        }
    }
}

TEST(Rounding, HundredthsAsTheGridStepsAreShown)
{
    EXPECT_DOUBLE_EQ(RoundToHundredths(10.0 / 3.0), 3.33);
    // 0.5 is added before the cut toward zero.
    EXPECT_DOUBLE_EQ(RoundToHundredths(-10.0 / 3.0), -3.32);
    // 100/93.4665 scaled to hundredths is about 106.99; adding 0.5 gives 107.49, which truncates
    // to 107.
    EXPECT_DOUBLE_EQ(RoundToHundredths(100.0 / 93.4665), 1.07);
    EXPECT_THROW(RoundToHundredths(1e307), FloatError);
}

TEST(Rounding, TenthsForWireLengthsAndPositions)
{
    EXPECT_EQ(TruncateToTenths(44.01), 44.0);
    EXPECT_EQ(TruncateToTenths(44.09), 44.0);
    EXPECT_DOUBLE_EQ(TruncateToTenths(132.0), 132.0);
    EXPECT_DOUBLE_EQ(RoundToTenths(0.96), 1.0);
    EXPECT_DOUBLE_EQ(RoundToTenths(3.3333), 3.3);
    // -12.6 plus 0.5 is -12.1, which truncates to -12, giving -1.2.
    EXPECT_DOUBLE_EQ(RoundToTenths(-1.26), -1.2);
}

TEST(Rounding, ToInt32RefusesValuesOutsideTheRange)
{
    // Both ends of the 32-bit range convert exactly, and one past either end throws.
    EXPECT_EQ(ToInt32(-2147483648.0), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(ToInt32(2147483647.0), std::numeric_limits<std::int32_t>::max());
    EXPECT_THROW(ToInt32(2147483648.0), FloatError);
    EXPECT_THROW(ToInt32(-2147483649.0), FloatError);
}

} // namespace
} // namespace ferrano
