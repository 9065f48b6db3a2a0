#include "core/FieldChecks.h"

#include <gtest/gtest.h>

#include <ostream>

namespace ferrano {
namespace {

TEST(FieldChecks, DecimalFieldsAreRewrittenOrRejected)
{
    const NumberLocale fullStop{".", ","}, comma{",", "."};
    EXPECT_EQ(NormalisedDecimal("007.50", fullStop), "7.5");
    EXPECT_EQ(NormalisedDecimal("-0", fullStop), "0");
    EXPECT_EQ(NormalisedDecimal("1,5", comma), "1,5");
    EXPECT_EQ(NormalisedDecimal("1.5", comma), std::nullopt);
    EXPECT_EQ(NormalisedDecimal("", fullStop), std::nullopt);
    EXPECT_EQ(NormalisedDecimal("1-2", fullStop), std::nullopt);
}

struct CountRow {
    const char* name;
    const char* text;
    std::int32_t minimum;
    std::optional<std::int32_t> maximum;
    CountCheck::Outcome result;
    std::int32_t value;
    std::int32_t limit;

    friend std::ostream& operator<<(std::ostream& out, const CountRow& row) { return out << row.name; }
};

class CountFields : public testing::TestWithParam<CountRow> {};

TEST_P(CountFields, ClampWithTheLimitTheMessageNames)
{
    const CountCheck check = CheckCount(GetParam().text, GetParam().minimum, GetParam().maximum);
    EXPECT_EQ(check.Result, GetParam().result);
    EXPECT_EQ(check.Value, GetParam().value);
    EXPECT_EQ(check.Limit, GetParam().limit);
}

using Outcome = CountCheck::Outcome;

INSTANTIATE_TEST_SUITE_P(
    FieldChecks, CountFields,
    testing::Values(CountRow{"Empty", "", 2, 40, Outcome::NotANumber, 0, 0},
                    CountRow{"Decimal", "1.5", 2, 40, Outcome::NotANumber, 0, 0},
                    CountRow{"One", "1", 2, 40, Outcome::BelowMinimum, 2, 2},
                    CountRow{"Zero", "0", 2, 40, Outcome::BelowMinimum, 2, 2},
                    CountRow{"Forty", "40", 2, 40, Outcome::Accepted, 40, 0},
                    CountRow{"FortyOne", "41", 2, 40, Outcome::AboveMaximum, 40, 40},
                    CountRow{"Hundred", "100", 2, 40, Outcome::AboveMaximum, 40, 40},
                    // A pasted sign is dropped without a message.
                    CountRow{"PastedNegative", "-5", 2, 40, Outcome::Accepted, 5, 0},
                    CountRow{"MostNegative", "-2147483648", 2, 40, Outcome::AboveMaximum, 40, 40},
                    CountRow{"WindingsZero", "0", 1, std::nullopt, Outcome::BelowMinimum, 1, 1},
                    CountRow{"Windings500", "500", 1, std::nullopt, Outcome::Accepted, 500, 0},
                    CountRow{"WindingsMostNegative", "-2147483648", 1, std::nullopt, Outcome::Accepted,
                             2147483647, 0}),
    [](const testing::TestParamInfo<CountRow>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ferrano
