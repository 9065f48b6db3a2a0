/*
 * Tests the conversions between text and numbers under a locale that supplies the decimal and
 * thousands separators. TextToFloat and TextToInteger either return the value or throw
 * ConvertError, whose message quotes the text. FloatToText, FormatGeneral, FormatFixed and
 * FormatScientific turn a double into text and throw FloatError for NaN and infinities. Each
 * parameter row carries a name, printed through operator<< and passed to RowName to name the test,
 * so a failure shows which row broke.
 */
#include "core/NumberText.h"

#include "core/FloatError.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>

namespace ferrano {
namespace {

// The first string is the decimal separator and the second the thousands separator, as the
// CommaLocale and Thousands rows show.
const NumberLocale FullStop{".", ","};
const NumberLocale Comma{",", "."};

// ---- Text to double -------------------------------------------------------

struct FloatRow {
    const char* name;

    friend std::ostream& operator<<(std::ostream& out, const FloatRow& row) { return out << row.name; }
    const char* text;
    const NumberLocale* locale;
    double value;
};

class TextToFloatAccepts : public testing::TestWithParam<FloatRow> {};

TEST_P(TextToFloatAccepts, CompleteNumbers)
{
    const double value = TextToFloat(GetParam().text, *GetParam().locale);
    EXPECT_EQ(value, GetParam().value);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign is compared as well. The MinusZero and
    // NegativeUnderflow rows rely on this.
    EXPECT_EQ(std::signbit(value), std::signbit(GetParam().value));
}

// Accepted forms: blanks at either end, one optional sign, and digits on at least one side of the
// locale's separator, followed by an optional exponent with its own sign. An underflow gives zero
// with its sign kept, even for an exponent with twenty digits.
INSTANTIATE_TEST_SUITE_P(
    NumberText, TextToFloatAccepts,
    testing::Values(
        FloatRow{"Decimal", "1.2", &FullStop, 1.2}, FloatRow{"LeadingZeros", "007.50", &FullStop, 7.5},
        FloatRow{"LeadingBlanks", "  12", &FullStop, 12}, FloatRow{"TrailingBlanks", "12  ", &FullStop, 12},
        FloatRow{"Plus", "+3", &FullStop, 3}, FloatRow{"Minus", "-0.25", &FullStop, -0.25},
        FloatRow{"MinusZero", "-0", &FullStop, -0.0}, FloatRow{"Exponent", "1e3", &FullStop, 1000},
        FloatRow{"SignedExponent", "2.5E-2", &FullStop, 0.025},
        FloatRow{"Largest", "1.7976931348623157E308", &FullStop, std::numeric_limits<double>::max()},
        // An underflow is not an error: the value becomes 0.
        FloatRow{"Underflow", "1e-400", &FullStop, 0.0}, FloatRow{"NegativeUnderflow", "-1e-400", &FullStop, -0.0},
        FloatRow{"LongExponent", "1e-99999999999999999999", &FullStop, 0.0},
        FloatRow{"Denormal", "5e-324", &FullStop, 5e-324}, FloatRow{"CommaLocale", "1,5", &Comma, 1.5},
        // Digits on one side of the separator are enough.
        FloatRow{"NoIntegerDigits", ".5", &FullStop, 0.5}, FloatRow{"NoFractionDigits", "5.", &FullStop, 5},
        FloatRow{"SignedNoIntegerDigits", "-.25", &FullStop, -0.25},
        FloatRow{"NoFractionDigitsWithExponent", "5.e-1", &FullStop, 0.5},
        FloatRow{"NoIntegerDigitsWithExponent", " +.5E2 ", &FullStop, 50},
        FloatRow{"NegativeZeroFraction", "-.0", &FullStop, -0.0}, FloatRow{"CommaNoIntegerDigits", ",5", &Comma, 0.5},
        FloatRow{"CommaNoFractionDigits", "-5,", &Comma, -5}),
    RowName<FloatRow>);

struct RejectRow {
    const char* name;

    friend std::ostream& operator<<(std::ostream& out, const RejectRow& row) { return out << row.name; }
    const char* text;
    const NumberLocale* locale;
};

class TextToFloatRejects : public testing::TestWithParam<RejectRow> {};

TEST_P(TextToFloatRejects, AnythingElseWithTheText)
{
    try {
        TextToFloat(GetParam().text, *GetParam().locale);
        FAIL() << "accepted '" << GetParam().text << "'";
    } catch (const ConvertError& error) {
        // The message quotes the whole text as given, blanks included, so the row's text is
        // expected back unchanged.
        EXPECT_EQ(error.what(), "'" + std::string(GetParam().text) + "' is not a valid floating point value");
    }
}

// Rejected: the other locale's separator, thousands separators, blanks inside the number, a
// leading tab, overflow past the largest double, the nan and infinity spellings, hex, a sign,
// separator or exponent with no digits, and trailing characters.
INSTANTIATE_TEST_SUITE_P(
    NumberText, TextToFloatRejects,
    testing::Values(
        RejectRow{"Empty", "", &FullStop}, RejectRow{"Blanks", "   ", &FullStop},
        RejectRow{"SignAlone", "-", &FullStop}, RejectRow{"SeparatorAlone", ".", &FullStop},
        RejectRow{"MixedSeparators", "1,2.5", &FullStop}, RejectRow{"Thousands", "1,000", &FullStop},
        RejectRow{"OtherSeparator", "1.5", &Comma}, RejectRow{"BlankInside", "1 000", &FullStop},
        RejectRow{"Overflow", "1e400", &FullStop}, RejectRow{"NegativeOverflow", "-1E400", &FullStop},
        RejectRow{"HugeMantissa", "99999999999999999999e300", &FullStop}, RejectRow{"Nan", "nan", &FullStop},
        RejectRow{"Inf", "INF", &FullStop}, RejectRow{"Infinity", "infinity", &FullStop},
        RejectRow{"Hex", "0x10", &FullStop}, RejectRow{"Currency", "$10", &FullStop},
        RejectRow{"ExponentWithoutDigits", "1e", &FullStop}, RejectRow{"ExponentSignOnly", "1e+", &FullStop},
        RejectRow{"ExponentAlone", "e5", &FullStop}, RejectRow{"SignedSeparatorAlone", "-.", &FullStop},
        RejectRow{"SeparatorBeforeExponent", ".e5", &FullStop}, RejectRow{"CommaSeparatorAlone", ",", &Comma},
        RejectRow{"CommaSignedSeparatorAlone", "-,", &Comma}, RejectRow{"CommaOtherSeparatorAlone", ".5", &Comma},
        RejectRow{"CommaExponentWithoutDigits", "5,e", &Comma}, RejectRow{"TwoSeparators", "1..", &FullStop},
        RejectRow{"SeparatorAfterExponent", "1e5.", &FullStop}, RejectRow{"TwoSigns", "--1", &FullStop},
        RejectRow{"Tab", "\t1", &FullStop}, RejectRow{"FullWidthDigit", "\xEF\xBC\x91", &FullStop},
        RejectRow{"Trailing", "12a", &FullStop}),
    RowName<RejectRow>);

// ---- Text to integer ------------------------------------------------------

struct IntegerRow {
    const char* name;

    friend std::ostream& operator<<(std::ostream& out, const IntegerRow& row) { return out << row.name; }
    const char* text;
    std::int32_t value;
};

class TextToIntegerAccepts : public testing::TestWithParam<IntegerRow> {};

TEST_P(TextToIntegerAccepts, DecimalIntegers)
{
    EXPECT_EQ(TextToInteger(GetParam().text), GetParam().value);
}

// Unlike TextToFloat, a leading blank is accepted here while a trailing one is rejected, as
// TextToIntegerRejects checks.
INSTANTIATE_TEST_SUITE_P(NumberText, TextToIntegerAccepts,
                         testing::Values(IntegerRow{"Zero", "0", 0}, IntegerRow{"LeadingZeros", "007", 7},
                                         IntegerRow{"LeadingBlank", " 12", 12}, IntegerRow{"Plus", "+5", 5},
                                         IntegerRow{"Negative", "-5", -5},
                                         IntegerRow{"Lowest", "-2147483648", std::numeric_limits<std::int32_t>::min()},
                                         IntegerRow{"Highest", "2147483647", std::numeric_limits<std::int32_t>::max()}),
                         RowName<IntegerRow>);

// Reuses RejectRow. TextToInteger takes no locale, so the row's locale goes unused.
class TextToIntegerRejects : public testing::TestWithParam<RejectRow> {};

TEST_P(TextToIntegerRejects, AnythingElseWithTheText)
{
    try {
        TextToInteger(GetParam().text);
        FAIL() << "accepted '" << GetParam().text << "'";
    } catch (const ConvertError& error) {
        EXPECT_EQ(error.what(), "'" + std::string(GetParam().text) + "' is not a valid integer value");
    }
}

// The bounds are exactly those of int32: -2147483648 and 2147483647 pass, and one further either
// way fails. Decimal points and exponents are refused too.
INSTANTIATE_TEST_SUITE_P(
    NumberText, TextToIntegerRejects,
    testing::Values(RejectRow{"Empty", "", &FullStop}, RejectRow{"SignAlone", "-", &FullStop},
                    RejectRow{"TrailingBlank", "12 ", &FullStop}, RejectRow{"AboveRange", "2147483648", &FullStop},
                    RejectRow{"BelowRange", "-2147483649", &FullStop},
                    RejectRow{"FarAboveRange", "99999999999999999999999", &FullStop},
                    RejectRow{"Currency", "$10", &FullStop}, RejectRow{"Hex", "0x10", &FullStop},
                    RejectRow{"Decimal", "1.0", &FullStop}, RejectRow{"Exponent", "1e3", &FullStop}),
    RowName<RejectRow>);

// ---- Double to text -------------------------------------------------------

struct TextRow {
    const char* name;

    friend std::ostream& operator<<(std::ostream& out, const TextRow& row) { return out << row.name; }
    double value;
    const NumberLocale* locale;
    const char* general;  // fields and defaults: 15 digits, exponent unpadded
    const char* percentG; // %g: 15 digits, exponent padded to 3
};

class DoubleToText : public testing::TestWithParam<TextRow> {};

TEST_P(DoubleToText, GeneralFormat)
{
    EXPECT_EQ(FloatToText(GetParam().value, *GetParam().locale), GetParam().general);
    // With 15 digits and exponent width 3, FormatGeneral differs from FloatToText only in the
    // exponent: 1e15 gives 1E015 here and 1E15 there.
    EXPECT_EQ(FormatGeneral(GetParam().value, 15, 3, *GetParam().locale), GetParam().percentG);
}

// Fixed notation covers 0.0001 up to 15 integer digits, and 1e-5 and 1e15 switch to exponent form.
// 999999999999999.9 rounds at the fifteenth digit to 1000000000000000, which carries into the next
// power and becomes 1E15. Minus zero shows as 0, while -1e-20 keeps its sign.
INSTANTIATE_TEST_SUITE_P(
    NumberText, DoubleToText,
    testing::Values(
        TextRow{"Whole", 10, &FullStop, "10", "10"}, TextRow{"Decimal", 1.2, &FullStop, "1.2", "1.2"},
        TextRow{"NoTrailingZeros", 7.50, &FullStop, "7.5", "7.5"}, TextRow{"Comma", 2.5, &Comma, "2,5", "2,5"},
        TextRow{"RoundedSum", 0.1 + 0.2, &FullStop, "0.3", "0.3"}, TextRow{"Negative", -1.5, &FullStop, "-1.5", "-1.5"},
        TextRow{"MinusZero", -0.0, &FullStop, "0", "0"},
        TextRow{"TinyNegativeStaysSigned", -1e-20, &FullStop, "-1E-20", "-1E-020"},
        TextRow{"FifteenDigits", 123456789012345, &FullStop, "123456789012345", "123456789012345"},
        TextRow{"Big", 1e15, &FullStop, "1E15", "1E015"},
        TextRow{"BigFraction", 1.5e20, &FullStop, "1.5E20", "1.5E020"},
        TextRow{"EighteenDigits", 123456789012345678.0, &FullStop, "1.23456789012346E17", "1.23456789012346E017"},
        // A 5 at the cut rounds away from zero.
        TextRow{"HalfUp", 100000000000000.5, &FullStop, "100000000000001", "100000000000001"},
        TextRow{"CarryToNextPower", 999999999999999.9, &FullStop, "1E15", "1E015"},
        TextRow{"SmallestFixed", 0.0001, &FullStop, "0.0001", "0.0001"},
        TextRow{"FirstExponent", 0.00001, &FullStop, "1E-5", "1E-005"},
        TextRow{"Largest", std::numeric_limits<double>::max(), &FullStop, "1.79769313486232E308",
                "1.79769313486232E308"},
        TextRow{"Denormal", 5e-324, &FullStop, "4.94065645841247E-324", "4.94065645841247E-324"}),
    RowName<TextRow>);

TEST(NumberText, PrecisionOfTheGeneralFormat)
{
    // 12345 needs five integer digits, more than the precision 4, so it turns to exponent form
    // with a three-digit exponent. Asking for 18 digits shows the double's binary value beyond the
    // 15 digits shown elsewhere.
    EXPECT_EQ(FormatGeneral(2.0 / 3.0, 2, 3, FullStop), "0.67");
    EXPECT_EQ(FormatGeneral(1234.5, 4, 3, FullStop), "1235");
    EXPECT_EQ(FormatGeneral(12345, 4, 3, FullStop), "1.235E004");
    EXPECT_EQ(FormatGeneral(2.0 / 3.0, 18, 3, FullStop), "0.66666666666666663");
}

struct FixedRow {
    const char* name;

    friend std::ostream& operator<<(std::ostream& out, const FixedRow& row) { return out << row.name; }
    double value;
    int decimals;
    bool thousands;
    const NumberLocale* locale;
    const char* text;
};

class FixedFormat : public testing::TestWithParam<FixedRow> {};

TEST_P(FixedFormat, RoundsHalfUpWithoutSignOnZero)
{
    // Rounds half away from zero at the last decimal: 0.125 becomes 0.13 and -0.5 becomes -1. A
    // negative value that rounds to zero drops its sign, and 1e20 is written out in full.
    // Thousands groups of three use the locale's second separator.
    EXPECT_EQ(FormatFixed(GetParam().value, GetParam().decimals, GetParam().thousands, *GetParam().locale),
              GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    NumberText, FixedFormat,
    testing::Values(FixedRow{"HalfUp", 0.125, 2, false, &FullStop, "0.13"},
                    FixedRow{"HalfUpToWhole", 2.5, 0, false, &FullStop, "3"},
                    FixedRow{"NegativeHalf", -0.5, 0, false, &FullStop, "-1"},
                    FixedRow{"RoundsUpFromNothing", 0.005, 2, false, &FullStop, "0.01"},
                    FixedRow{"RoundsAwayToZero", -0.001, 2, false, &FullStop, "0.00"},
                    FixedRow{"MinusZero", -0.0, 2, false, &FullStop, "0.00"},
                    FixedRow{"PadsDecimals", 3, 4, false, &Comma, "3,0000"},
                    FixedRow{"BigNumberBeyond18Digits", 1e20, 1, false, &FullStop, "100000000000000000000.0"},
                    FixedRow{"Thousands", 1234567.891, 2, true, &FullStop, "1,234,567.89"},
                    FixedRow{"ThousandsComma", -1234.5, 1, true, &Comma, "-1.234,5"},
                    FixedRow{"ThousandsShort", 999, 0, true, &FullStop, "999"}),
    RowName<FixedRow>);

TEST(NumberText, ScientificFormatKeepsTrailingZeros)
{
    // The mantissa keeps digits - 1 decimals, trailing zeros included, and the exponent has a sign
    // and three digits. 9.99 at 2 digits rounds to 10.0 and renormalises to 1.0E+001.
    EXPECT_EQ(FormatScientific(1234.5, 15, FullStop), "1.23450000000000E+003");
    EXPECT_EQ(FormatScientific(-1e-5, 3, Comma), "-1,00E-005");
    EXPECT_EQ(FormatScientific(0.0, 4, FullStop), "0.000E+000");
    EXPECT_EQ(FormatScientific(9.99, 2, FullStop), "1.0E+001");
}

TEST(NumberText, NonFiniteValuesAreAnErrorNeverAText)
{
    for (double value : {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
        // Each formatter throws FloatError for NaN and negative infinity rather than writing any
        // text.
        EXPECT_THROW(FloatToText(value, FullStop), FloatError);
        EXPECT_THROW(FormatFixed(value, 2, false, FullStop), FloatError);
        EXPECT_THROW(FormatScientific(value, 15, FullStop), FloatError);
    }
}

TEST(NumberText, RoundTripOfShownValues)
{
    // What a field shows reads back as the same value wherever 15 digits hold it.
    for (double value : {1.2, -0.001, 44.01, 1e-7, 123456.789, 3.3333333333333335}) {
        // The texts are compared, not the values. 3.3333333333333335 needs 17 digits, so its
        // 15-digit text reads back as a different double that shows the same text.
        const double back = TextToFloat(FloatToText(value, Comma), Comma);
        EXPECT_EQ(FloatToText(back, Comma), FloatToText(value, Comma));
    }
}

} // namespace
} // namespace ferrano
