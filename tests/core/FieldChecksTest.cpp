/*
 * Checks how text typed into number fields is accepted, refused or rewritten. NormalisedDecimal
 * either gives the text a field keeps for a locale or gives nothing, and anything it keeps must
 * pass through it again unchanged. IsDecimalFieldValue must accept exactly the doubles whose text
 * from FloatToText converts back through TextToFloat. CheckCount parses a whole-number count,
 * drops a pasted sign and clamps the value to an inclusive minimum and an optional maximum, naming
 * the limit it used. Each parameterised row carries its own name, which becomes the test's name.
 */
#include "core/FieldChecks.h"

#include "core/FloatError.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace ferrano {
namespace {

// The first string is the decimal separator these rows depend on: "1,5" reads under Comma, while
// "1.5" is refused there.
const NumberLocale FullStop{".", ","};
const NumberLocale Comma{",", "."};

// One decimal case. The locale is a pointer to one of the two constants above, which live as long
// as the suite.
struct DecimalRow {
    const char* name;
    const char* text;
    const NumberLocale* locale;
    std::optional<std::string> shown; // nothing: the field shows its not-a-number message

    // Lets gtest print a failing row by its name instead of its raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const DecimalRow& row) { return out << row.name; }
};

class DecimalFields : public testing::TestWithParam<DecimalRow> {};

TEST_P(DecimalFields, KeepOnlyTextsThatConvertBack)
{
    const std::optional<std::string> shown = NormalisedDecimal(GetParam().text, *GetParam().locale);
    EXPECT_EQ(shown, GetParam().shown);
    // What a field keeps is accepted again unchanged.
    if (shown) {
        // Idempotence check: normalising the kept text a second time must give the same string, so
        // a field never rewrites its own output.
        EXPECT_EQ(NormalisedDecimal(*shown, *GetParam().locale), shown);
    }
}

// The name lambda at the end turns each row's name into the test name, so names must be unique and
// made only of letters and digits. In the cases below, "007.50" loses its outer zeros to become
// "7.5", and "5e-324" is shown with 15 significant digits and a capital E.
INSTANTIATE_TEST_SUITE_P(
    FieldChecks, DecimalFields,
    testing::Values(
        DecimalRow{"LeadingAndTrailingZeros", "007.50", &FullStop, "7.5"},
        DecimalRow{"MinusZero", "-0", &FullStop, "0"}, DecimalRow{"Comma", "1,5", &Comma, "1,5"},
        DecimalRow{"NoIntegerDigits", ".5", &FullStop, "0.5"}, DecimalRow{"NoFractionDigits", "5,", &Comma, "5"},
        DecimalRow{"OtherSeparator", "1.5", &Comma, std::nullopt}, DecimalRow{"Empty", "", &FullStop, std::nullopt},
        DecimalRow{"MinusInside", "1-2", &FullStop, std::nullopt},
        // The largest 15-digit value below the top of the range.
        DecimalRow{"Largest15Digits", "1.79769313486231e308", &FullStop, "1.79769313486231E308"},
        // These convert, but 15 digits round them beyond the range.
        DecimalRow{"LargestDouble", "1.7976931348623157e308", &FullStop, std::nullopt},
        DecimalRow{"LargestDoubleNegative", "-1,7976931348623157E308", &Comma, std::nullopt},
        // The largest double whose 15 digits stay in the range, and the next one.
        DecimalRow{"StaysBelowTheTop", "1.797693134862315e308", &FullStop, "1.79769313486231E308"},
        DecimalRow{"RoundsUpToTheTop", "1.7976931348623151e308", &FullStop, std::nullopt},
        DecimalRow{"Underflow", "1e-400", &FullStop, "0"},
        DecimalRow{"Denormal", "5e-324", &FullStop, "4.94065645841247E-324"}),
    [](const testing::TestParamInfo<DecimalRow>& info) { return std::string(info.param.name); });

// The shared decimal rule is exactly where a field's text stops reading
// back: at the largest value and one step beyond, either sign, and at the
// small end, where nothing is refused.
TEST(DecimalRule, EndsWhereTheShownTextStopsReadingBack)
{
    // The bound the decimal rule uses; the next line takes the nearest double above it.
    const double largest = LargestDecimalFieldValue;
    const double beyond = std::nextafter(largest, std::numeric_limits<double>::infinity());
    EXPECT_NO_THROW(TextToFloat(FloatToText(largest, FullStop), FullStop));
    // One step above the largest value, the text that FloatToText shows no longer converts back,
    // so the rule must refuse that value.
    EXPECT_THROW(TextToFloat(FloatToText(beyond, FullStop), FullStop), ConvertError);

    // Each value is paired with whether the rule accepts it. Minus zero and the smallest denormal
    // are accepted; infinity and NaN are refused.
    const std::pair<double, bool> values[] = {
        {largest, true},
        {-largest, true},
        {beyond, false},
        {-beyond, false},
        {std::numeric_limits<double>::max(), false},
        {std::numeric_limits<double>::denorm_min(), true},
        {-0.0, true},
        {std::numeric_limits<double>::infinity(), false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const auto& [value, accepted] : values) {
        EXPECT_EQ(IsDecimalFieldValue(value), accepted) << value;
        // A field given the value's own text agrees.
        if (std::isfinite(value)) {
            // Only finite values get text here. Infinity and NaN are checked only through
            // IsDecimalFieldValue.
            char text[64];
            // to_chars without a format writes the shortest text that reads back as the same
            // double; 64 chars is far more than that needs.
            const auto end = std::to_chars(text, text + sizeof text, value).ptr;
            // to_chars writes no terminator, so the view runs from the buffer's start to the
            // returned end.
            EXPECT_EQ(NormalisedDecimal(std::string_view(text, end), FullStop).has_value(), accepted) << value;
        }
    }
}

// A count case. An empty maximum means no upper bound. Limit is 0 when the text is accepted or is
// not a number.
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
    // CheckCount gives the outcome, the value the field keeps after clamping, and the limit its
    // message names.
    const CountCheck check = CheckCount(GetParam().text, GetParam().minimum, GetParam().maximum);
    EXPECT_EQ(check.Result, GetParam().result);
    EXPECT_EQ(check.Value, GetParam().value);
    EXPECT_EQ(check.Limit, GetParam().limit);
}

using Outcome = CountCheck::Outcome;

// Worked cases: "1" with minimum 2 becomes 2. "-5" is kept as 5. "-2147483648" has a magnitude too
// large for int32, so it is clamped to 40 when the maximum is 40, and to 2147483647 when there is
// no maximum.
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
                    CountRow{"WindingsMostNegative", "-2147483648", 1, std::nullopt, Outcome::Accepted, 2147483647, 0}),
    [](const testing::TestParamInfo<CountRow>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ferrano
