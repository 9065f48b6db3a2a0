/*
 * Tests FormatPattern, which fills a pattern from a list of FormatArg values using a
 * NumberLocale's separators. It throws FormatError, quoting the directive, when a directive is
 * malformed, has no argument, or does not fit its argument's kind. Grouped row tables feed one
 * parameterised test for output and one for errors. Two further tests try every ASCII type
 * character against each argument kind and check that non-finite doubles raise FloatError.
 */
#include "lang/Pattern.h"

#include "core/FloatError.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace ferrano {
namespace {

// The first field is the decimal separator and the second the thousands separator, as Thousands
// and ThousandsComma show: Comma turns -1234.5 into "-1.234,5".
const NumberLocale FullStop{".", ","};
const NumberLocale Comma{",", "."};

using Args = std::vector<FormatArg>;

// The lowest values have no positive counterpart in their type, so they test sign handling at its
// edge for %d and %x.
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int64Min = std::numeric_limits<std::int64_t>::min();

// The message for a directive the parser rejects or whose argument does not fit. The quoted part
// runs from '%' up to the character where the fault shows, as "%5-" in DashAfterWidth.
std::string Invalid(const std::string& directive)
{
    return "Format '" + directive + "' invalid or incompatible with argument";
}

std::string NoArgument(const std::string& directive)
{
    return "No argument for format '" + directive + "'";
}

// ---- Patterns that format -------------------------------------------------

struct FormatRow {
    const char* name;

    friend std::ostream& operator<<(std::ostream& out, const FormatRow& row) { return out << row.name; }
    std::string pattern;
    Args args;
    std::string text;
    // Rows hold the locale as a pointer, so FullStop can be the default while rows stay
    // aggregates.
    const NumberLocale* locale = &FullStop;
};

class FormatPatternFills : public testing::TestWithParam<FormatRow> {};

TEST_P(FormatPatternFills, Pattern)
{
    EXPECT_EQ(FormatPattern(GetParam().pattern, GetParam().args, *GetParam().locale), GetParam().text);
}

// Text arguments are inserted verbatim, and extra arguments are ignored without error.
const std::vector<FormatRow> Messages{
    {"SinglePoint",
     "Field intensity at point %g/%g is %g mA/m",
     {5.0, 6.0, 78.0},
     "Field intensity at point 5/6 is 78 mA/m"},
    {"CommaLocale", "%g", {2.5}, "2,5", &Comma},
    {"NoDirectives", "plain text", {}, "plain text"},
    {"Percent", "50%% off", {}, "50% off"},
    {"PercentBeforeLetter", "%%d%%%d", {7}, "%d%7"},
    {"UnusedArgumentsIgnored", "%d", {1, 2, "x"}, "1"},
    // A text argument is data: a directive inside it is copied, not read.
    {"TextHoldingDirective", "%s|%d", {"50%d%", 3}, "50%d%|3"},
};
INSTANTIATE_TEST_SUITE_P(Messages, FormatPatternFills, testing::ValuesIn(Messages), RowName<FormatRow>);

// An index "n:" moves the argument cursor, and the next plain directive continues from n+1. A '*'
// takes the next argument as width or precision, and "*:" takes the index itself from an argument.
// For example, "%*:d %d" with {2, 10, 20, 30} uses 2 as the index, prints 20, then continues with
// 30.
const std::vector<FormatRow> IndexAndCursor{
    {"IndexMovesCursorBack", "%d %d %0:d %d", {1, 2}, "1 2 1 2"},
    {"IndexSwapsOrder", "%1:s %0:s", {"a", "b"}, "b a"},
    {"ContinuesAfterIndex", "%1:d %d", {1, 2, 3}, "2 3"},
    {"IndexWithLeadingZeros", "%001:d", {1, 2}, "2"},
    {"StarWidth", "%*d", {5, 42}, "   42"},
    {"StarWidthLeft", "%-*d|", {4, 7}, "7   |"},
    {"StarPrecision", "%.*f", {3, 2.0}, "2.000"},
    {"StarWidthAndPrecision", "%*.*f", {8, 1, 2.25}, "     2.3"},
    {"StarWidthFrom64Bits", "%*d", {std::int64_t{3}, 1}, "  1"},
    {"StarIndex", "%*:d %d", {2, 10, 20, 30}, "20 30"},
    {"StarAfterIndex", "%1:*d", {9, 3, 7}, "  7"},
    {"StarWidthZero", "%*d", {0, 7}, "7"},
};
INSTANTIATE_TEST_SUITE_P(IndexAndCursor, FormatPatternFills, testing::ValuesIn(IndexAndCursor), RowName<FormatRow>);

// Width pads with spaces, on the left, or on the right after '-', and never cuts. A leading '0' is
// part of the width, not a flag. Width counts characters. A valid UTF-8 sequence counts as one,
// but each byte of an invalid or cut sequence counts as one on its own: the two-byte cut sequence
// gets one space to reach width 3. 4096 is the largest width accepted.
const std::vector<FormatRow> Width{
    {"PadsLeft", "%5d|", {42}, "   42|"},
    {"LeftJustified", "%-5d|", {42}, "42   |"},
    {"ZeroIsNotAFlag", "%05d", {42}, "   42"},
    {"NeverTruncates", "%2d", {12345}, "12345"},
    {"DashWithoutWidth", "%-d", {5}, "5"},
    {"CountsCharactersNotBytes", "%6s|", {"Größe"}, " Größe|"},
    {"LeftCountsCharacters", "%-4s|", {"€"}, "€   |"},
    {"IndexThenLeft", "%0:-3s|", {"ab"}, "ab |"},
    {"StrayBytesCountOne", "%3s", {"\xFF\xFE"}, " \xFF\xFE"},
    {"CutSequenceCountsOne", "%-3s|", {"\xE2\x82"}, "\xE2\x82 |"},
    {"EncodedSurrogateIsThreeBytes", "%4s", {"\xED\xA0\x80"}, " \xED\xA0\x80"},
    {"LargestWidth", "%4096d", {1}, std::string(4095, ' ') + "1"},
};
INSTANTIATE_TEST_SUITE_P(Width, FormatPatternFills, testing::ValuesIn(Width), RowName<FormatRow>);

// Precision pads digits after the sign. It is honoured up to 16 for 32-bit arguments and up to 32
// for 64-bit ones; beyond that it is ignored. %u and %x show the argument's bits at its own width,
// so -1 gives 4294967295 as 32-bit and 18446744073709551615 as 64-bit. Hex digits are always upper
// case.
const std::vector<FormatRow> Integers{
    {"Decimal", "%d", {-42}, "-42"},
    {"Zero", "%d", {0}, "0"},
    {"UpperCaseLetter", "%D", {7}, "7"},
    {"Lowest32", "%d", {Int32Min}, "-2147483648"},
    {"Lowest64", "%d", {Int64Min}, "-9223372036854775808"},
    {"Wide", "%d", {std::int64_t{1} << 40}, "1099511627776"},
    {"PrecisionAfterSign", "%.3d", {-5}, "-005"},
    {"PrecisionShorterThanValue", "%.3d", {12345}, "12345"},
    {"PrecisionZeroOfZero", "%.0d", {0}, "0"},
    {"DotAlone", "%.d", {5}, "5"},
    {"Precision16Of32Bits", "%.16d", {1}, "0000000000000001"},
    {"Precision17Of32BitsIgnored", "%.17d", {1}, "1"},
    {"Precision32Of64Bits", "%.32d", {std::int64_t{1}}, std::string(31, '0') + "1"},
    {"Precision33Of64BitsIgnored", "%.33d", {std::int64_t{1}}, "1"},
    {"PrecisionAndWidth", "%6.3d|", {-5}, "  -005|"},
    {"Unsigned", "%u", {7}, "7"},
    {"UnsignedOf32Bits", "%u", {-1}, "4294967295"},
    {"UnsignedOf64Bits", "%u", {std::int64_t{-1}}, "18446744073709551615"},
    {"UnsignedPrecision", "%.4u", {7}, "0007"},
    {"UnsignedPrecisionIgnored", "%.17u", {7}, "7"},
    {"Hex", "%x", {48879}, "BEEF"},
    {"HexUpperCaseLetter", "%X", {255}, "FF"},
    {"HexOf32Bits", "%x", {-1}, "FFFFFFFF"},
    {"HexOf64Bits", "%x", {std::int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
    {"HexLowest32", "%x", {Int32Min}, "80000000"},
    {"HexPrecision", "%.4x", {255}, "00FF"},
    {"HexLongPrecision", "%.20x", {1}, std::string(19, '0') + "1"},
};
INSTANTIATE_TEST_SUITE_P(Integers, FormatPatternFills, testing::ValuesIn(Integers), RowName<FormatRow>);

// %f, %n and %m default to two decimals, and above 18 decimals %f falls back to two. 0.125 is
// exact in binary, so "0.13" shows that ties round away from zero. %e and %g clamp their precision
// into a range rather than failing. The exponent always has at least three digits. A value that
// rounds to zero shows no minus sign.
const std::vector<FormatRow> Doubles{
    {"FixedDefaultTwo", "%f", {1.0}, "1.00"},
    {"FixedHalfUp", "%.2f", {0.125}, "0.13"},
    {"FixedNoDecimals", "%.0f", {2.5}, "3"},
    {"FixedDotAlone", "%.f", {2.5}, "3"},
    {"FixedEighteen", "%.18f", {0.5}, "0.500000000000000000"},
    {"FixedAboveEighteenIsTwo", "%.19f", {0.5}, "0.50"},
    {"FixedNoSignOnZero", "%f", {-0.001}, "0.00"},
    {"FixedComma", "%F", {1.5}, "1,50", &Comma},
    {"Thousands", "%n", {1234567.891}, "1,234,567.89"},
    {"ThousandsComma", "%.1n", {-1234.5}, "-1.234,5", &Comma},
    {"Money", "%m", {1234.5}, "1234.50"},
    {"MoneyPrecision", "%.1m", {0.25}, "0.3"},
    {"Scientific", "%e", {1234.5}, "1.23450000000000E+003"},
    {"ScientificPrecision", "%.3e", {-1e-5}, "-1.00E-005"},
    {"ScientificClampedUp", "%.1e", {1234.5}, "1.2E+003"},
    {"ScientificClampedDown", "%.25e", {1.0}, "1.00000000000000000E+000"},
    {"General", "%g", {1e15}, "1E015"},
    {"GeneralSmall", "%g", {0.00001}, "1E-005"},
    {"GeneralMinusZero", "%g", {-0.0}, "0"},
    {"GeneralPrecision", "%.3g", {2.0 / 3.0}, "0.667"},
    {"GeneralClampedUp", "%.1g", {2.0 / 3.0}, "0.67"},
    {"GeneralClampedDown", "%.30g", {2.0 / 3.0}, "0.66666666666666663"},
    {"GeneralUpperCaseLetter", "%G", {1.5}, "1.5"},
    {"GeneralWidth", "%-6g|", {2.5}, "2,5   |", &Comma},
};
INSTANTIATE_TEST_SUITE_P(Doubles, FormatPatternFills, testing::ValuesIn(Doubles), RowName<FormatRow>);

// For %s, precision cuts by characters, not bytes. Literal pattern text is copied byte for byte,
// including invalid sequences and a NUL, so the pattern is not handled as a C string.
const std::vector<FormatRow> Texts{
    {"Text", "[%s]", {"abc"}, "[abc]"},
    {"UpperCaseLetter", "%S", {"abc"}, "abc"},
    {"PrecisionCutsCharacters", "%.3s", {"Größe"}, "Grö"},
    {"PrecisionZero", "[%.0s]", {"abc"}, "[]"},
    {"PrecisionLongerThanText", "%.9s", {"ab"}, "ab"},
    {"PrecisionThenWidth", "%5.2s|", {"€€€"}, "   €€|"},
    {"EmptyText", "[%s]", {""}, "[]"},
    {"LiteralInvalidUtf8", "\xFF\xC3 %d \xE2\x82", {1}, "\xFF\xC3 1 \xE2\x82"},
    {"LiteralNul",
     std::string("a\0%d", 4),
     {1},
     std::string("a\0"
                 "1",
                 3)},
};
INSTANTIATE_TEST_SUITE_P(Texts, FormatPatternFills, testing::ValuesIn(Texts), RowName<FormatRow>);

// A directive cut off by the end is dropped, even one that would fail.
const std::vector<FormatRow> Truncated{
    {"LonePercent", "x%", {}, "x"},
    {"Width", "abc %5", {1}, "abc "},
    {"Dot", "%.", {1.0}, ""},
    {"Index", "%1:", {1, 2}, ""},
    {"Dash", "a%-", {1}, "a"},
    {"FullDirective", "abc%1:-12.4", {1, 2}, "abc"},
    {"StarWithoutArguments", "a%*", {}, "a"},
    {"AfterOthers", "%d and %5", {1}, "1 and "},
    {"HugeWidth", "a%99999999999", {}, "a"},
};
// In Truncated, "a%99999999999" is dropped silently, while huge widths followed by a type letter
// fail in BadDirectives. A directive that runs into the end is therefore dropped before any limit
// is judged.
INSTANTIATE_TEST_SUITE_P(Truncated, FormatPatternFills, testing::ValuesIn(Truncated), RowName<FormatRow>);

// ---- Patterns that fail -------------------------------------------------

struct ErrorRow {
    const char* name;

    friend std::ostream& operator<<(std::ostream& out, const ErrorRow& row) { return out << row.name; }
    std::string pattern;
    Args args;
    std::string message;
};

class FormatPatternFails : public testing::TestWithParam<ErrorRow> {};

TEST_P(FormatPatternFails, WithTheDirective)
{
    // FAIL() records the failure and returns without throwing, so the catch sees only a
    // FormatError from FormatPattern. Any other exception escapes, and gtest reports it as an
    // error.
    try {
        const std::string text = FormatPattern(GetParam().pattern, GetParam().args, FullStop);
        FAIL() << "formatted as '" << text << "'";
    } catch (const FormatError& error) {
        EXPECT_EQ(error.what(), GetParam().message);
    }
}

// A missing argument is reported before the directive's syntax is judged. With no arguments, "%z"
// and the "% " in "50% off" give NoArgument. Given an argument, the same directives give Invalid
// in BadDirectives.
const std::vector<ErrorRow> MissingArguments{
    {"NoArguments", "%d", {}, NoArgument("%d")},
    {"TooFew", "%d, %d", {1}, NoArgument("%d")},
    {"IndexBeyond", "%d %2:d", {1, 2}, NoArgument("%2:d")},
    {"StarWidthMissing", "%*d", {}, NoArgument("%*d")},
    {"ValueAfterStarMissing", "%-*.*f", {5, 2}, NoArgument("%-*.*f")},
    // The missing argument is reported before the type letter is judged.
    {"BeforeUnknownLetter", "%z", {}, NoArgument("%z")},
    {"SpaceWithoutArguments", "50% off", {}, NoArgument("% ")},
    {"StarIndexBeyond", "%*:d", {5, 1}, NoArgument("%*:d")},
};
INSTANTIATE_TEST_SUITE_P(MissingArguments, FormatPatternFails, testing::ValuesIn(MissingArguments), RowName<ErrorRow>);

// %d, %u and %x accept 32- or 64-bit integers only. The float letters accept doubles only, and %s
// accepts text only. A '*' value must be a non-negative integer of at most 4096; 4097, or a 64-bit
// value far above the cap, is rejected as invalid.
const std::vector<ErrorRow> WrongKinds{
    {"DecimalOfDouble", "%d", {2.5}, Invalid("%d")},
    {"DecimalOfText", "%d", {"5"}, Invalid("%d")},
    {"HexOfDouble", "%x", {1.0}, Invalid("%x")},
    {"GeneralOfInteger", "%g", {78}, Invalid("%g")},
    {"FixedOf64Bits", "%f", {std::int64_t{1}}, Invalid("%f")},
    {"TextOfNumber", "%s", {1}, Invalid("%s")},
    {"StarOfDouble", "%*d", {2.0, 1}, Invalid("%*d")},
    {"StarOfText", "%.*f", {"3", 1.0}, Invalid("%.*f")},
    // A negative '*' is rejected, not read as left-justified.
    {"StarNegativeWidth", "%*d", {-3, 1}, Invalid("%*d")},
    {"StarNegativePrecision", "%.*f", {-1, 1.0}, Invalid("%.*f")},
    {"StarNegativeIndex", "%*:d", {-1, 1}, Invalid("%*:d")},
    {"StarAboveLimit", "%*d", {4097, 1}, Invalid("%*d")},
    {"StarFarAboveLimit", "%*d", {std::int64_t{1} << 40, 1}, Invalid("%*d")},
};
INSTANTIATE_TEST_SUITE_P(WrongKinds, FormatPatternFails, testing::ValuesIn(WrongKinds), RowName<ErrorRow>);

// No flag other than '-' exists, so '+', '#' or a space sits in the type position and fails. '-'
// must come before the width, only one index is allowed, and width, precision and index are each
// capped at 4096. The quoted directive is cut to 31 characters, never inside a character. "%" plus
// 29 zeros plus "é" is 31 characters and is kept whole, while 30 zeros push "é" to position 32,
// where it is cut off.
const std::vector<ErrorRow> BadDirectives{
    {"SpaceIsTheType", "50% off", {1}, Invalid("% ")},
    {"PlusIsTheType", "%+d", {1}, Invalid("%+")},
    {"HashIsTheType", "%#x", {1}, Invalid("%#")},
    {"UnknownLetter", "%i", {1}, Invalid("%i")},
    {"CharacterBeyondAscii", "%é", {1}, Invalid("%é")},
    {"DashAfterWidth", "%5-d", {1}, Invalid("%5-")},
    {"SecondIndex", "%1:2:d", {1, 2}, Invalid("%1:2:")},
    {"ColonWithoutIndex", "%:d", {1}, Invalid("%:")},
    {"PercentAfterIndex", "%0:%", {1}, Invalid("%0:%")},
    {"WidthAboveLimit", "%4097d", {1}, Invalid("%4097d")},
    {"HugeWidth", "%999999999d", {1}, Invalid("%999999999d")},
    {"WidthBeyond64Bits", "%99999999999999999999999d", {1}, Invalid("%99999999999999999999999d")},
    {"PrecisionAboveLimit", "%.4097f", {1.0}, Invalid("%.4097f")},
    {"IndexAboveLimit", "%4097:d", {1}, Invalid("%4097:d")},
    // The message quotes 31 characters of the directive at most.
    {"LongDirectiveCut", "%" + std::string(40, '0') + "5z", {1}, Invalid("%" + std::string(30, '0'))},
    {"CutKeepsWholeCharacter", "%" + std::string(29, '0') + "é", {1}, Invalid("%" + std::string(29, '0') + "é")},
    {"CutBeforeCharacter", "%" + std::string(30, '0') + "é", {1}, Invalid("%" + std::string(30, '0'))},
};
INSTANTIATE_TEST_SUITE_P(BadDirectives, FormatPatternFails, testing::ValuesIn(BadDirectives), RowName<ErrorRow>);

// ---- Type letters against argument kinds ----------------------------------

// Each letter takes exactly its own kinds, in either case; every other
// character in the type position is invalid.
TEST(FormatPattern, TypeLettersAcceptOnlyTheirKinds)
{
    // The accepted letters are listed per kind in the same order as kinds: text, 32-bit, 64-bit
    // and double.
    const Args kinds{std::string("t"), std::int32_t{1}, std::int64_t{1}, 1.0};
    const std::string accepted[] = {"s", "dux", "dux", "efgmn"}; // letters per kind
    for (int c = 1; c < 128; ++c) {
        const char letter = static_cast<char>(c);
        // These characters are read as width, precision, dash, star, index or a literal percent,
        // so they never reach the type position.
        if (std::string("0123456789-.*:%").find(letter) != std::string::npos) continue; // not a type position
        // Comparing the lowered character shows that each letter is accepted in either case.
        // Control characters from 1 upwards are tried too, and they must fail.
        const char lower = static_cast<char>(std::tolower(c));
        for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
            const std::string pattern{'%', letter};
            if (accepted[kind].find(lower) != std::string::npos) {
                // Each pattern gets a single argument of one kind through a span over that
                // element.
                EXPECT_NO_THROW(FormatPattern(pattern, std::span(&kinds[kind], 1), FullStop)) << pattern;
            } else {
                try {
                    FormatPattern(pattern, std::span(&kinds[kind], 1), FullStop);
                    ADD_FAILURE() << "accepted " << pattern << " with argument kind " << kind;
                } catch (const FormatError& error) {
                    EXPECT_EQ(error.what(), Invalid(pattern));
                }
            }
        }
    }
}

// The computation stops before a NaN or an infinity could reach a pattern;
// should one arrive, it stops the command as any such fault does, and is
// never shown as a word.
TEST(FormatPattern, NonFiniteDoublesAreAnErrorNeverAText)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    for (const double value : {std::numeric_limits<double>::quiet_NaN(), infinity, -infinity}) {
        // The patterns cover every float letter in both cases, with width, precision and '-', and
        // one directive that follows a literal percent. Each must raise FloatError with
        // InvalidOperation rather than produce text.
        for (const char* pattern : {"%g", "%e", "%f", "%5.1m", "%-3n", "%G", "x%%%.2E"}) {
            try {
                FormatPattern(pattern, Args{value}, FullStop);
                // ADD_FAILURE records the failure without returning, so the remaining values and
                // patterns are still tried.
                ADD_FAILURE() << "formatted " << value << " with " << pattern;
            } catch (const FloatError& error) {
                EXPECT_EQ(error.fault(), FloatFault::InvalidOperation);
            }
        }
    }
}

} // namespace
} // namespace ferrano
