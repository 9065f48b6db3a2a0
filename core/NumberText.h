#pragma once

// Numbers as text, the way users of the program read and type them: text to
// number accepts only a complete valid number in the user's locale, and
// doubles are written from 18 significant digits rounded half up (a 5 at the
// cut rounds away from zero), never with a sign on zero.

#include <cstdint>
#include <string>
#include <string_view>

namespace ferrano {

// The parts of the user's locale that numbers use, each one character
// (UTF-8 encoded). The thousands separator only appears in the output of
// fixed formats that ask for it; it is never accepted on input.
struct NumberLocale {
    std::string DecimalSeparator = ".";
    std::string ThousandsSeparator = ",";
};

// ' '* ['+'|'-'] mantissa [('E'|'e') ['+'|'-'] digits] ' '*, where the
// mantissa is digits, digits SEP, SEP digits or digits SEP digits (".5" and
// "5." are numbers, "." is not).
// Anything else (thousands separators, the other separator, inf, nan, hex,
// tabs, a value beyond the double range) raises ConvertError
// "'<text>' is not a valid floating point value". An underflow becomes 0.
double TextToFloat(std::string_view text, const NumberLocale& locale);

// ' '* ['+'|'-'] digits, within the int32 range, no trailing blanks.
// Anything else raises ConvertError "'<text>' is not a valid integer value".
std::int32_t TextToInteger(std::string_view text);

// The general format of fields and defaults: at most 15 significant digits,
// no trailing zeros, exponent unpadded (1.2, 10, 1E15, 1E-5).
std::string FloatToText(double value, const NumberLocale& locale);

// A double rounded to digits: value = 0.Digits x 10^Exponent. Digits holds
// no leading zero and is empty when the value rounded to zero (zero is then
// unsigned: Negative is false).
struct DecimalDigits {
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;
};

// Rounded to `count` significant digits (1 to 18).
DecimalDigits SignificantDigits(double value, int count);

// Rounded to `decimals` digits after the decimal separator (0 or more).
DecimalDigits FixedDigits(double value, int decimals);

// General format with `precision` significant digits (2 to 18): fixed when
// the value is at least 0.0001 and has at most `precision` integer digits,
// otherwise one digit, the rest, 'E', '-' for a negative exponent and the
// exponent zero-padded to `exponentDigits`.
std::string FormatGeneral(double value, int precision, int exponentDigits, const NumberLocale& locale);

// Fixed format with `decimals` decimals, optionally with the locale's
// thousands separator every three integer digits.
std::string FormatFixed(double value, int decimals, bool thousands, const NumberLocale& locale);

// d.ddd...E+ddd with `precision` significant digits (2 to 18), trailing
// zeros kept, a signed exponent of at least three digits.
std::string FormatScientific(double value, int precision, const NumberLocale& locale);

} // namespace ferrano
