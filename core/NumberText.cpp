/*
 * Converts between user text and numbers. Parsing checks the whole text against a strict grammar
 * before from_chars sees it, and sorts an out-of-range result into overflow (an error) or
 * underflow (zero). Formatting always starts from the 18 digits to_chars gives (RawDigits), rounds
 * them half up on decimal digits (RoundDigits, through SignificantDigits or FixedDigits), and only
 * then lays them out in general, fixed or scientific form. No binary rounding happens after that
 * first step.
 */
#include "core/NumberText.h"

#include "core/FloatError.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace ferrano {

namespace {

// ---- Text to number -----------------------------------------------------

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads a run of ASCII digits at pos; returns it (possibly empty).
std::string_view TakeDigits(std::string_view text, std::size_t& pos)
{
    const std::size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return text.substr(start, pos - start);
}

// Only the space character counts as a blank; a tab stays in place and makes the end-of-text check
// fail.
void SkipBlanks(std::string_view text, std::size_t& pos)
{
    while (pos < text.size() && text[pos] == ' ') ++pos;
}

bool TakeSign(std::string_view text, std::size_t& pos)
{
    // Advances past either sign but reports only '-', so '+' reads the same as no sign.
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) return text[pos++] == '-';
    return false;
}

[[noreturn]] void ThrowNotFloat(std::string_view text)
{
    throw ConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

[[noreturn]] void ThrowNotInteger(std::string_view text)
{
    throw ConvertError("'" + std::string(text) + "' is not a valid integer value");
}

// A validated decimal number taken apart.
struct DecimalParts {
    bool Negative = false;
    std::string_view Integer, Fraction;
    bool ExponentNegative = false;
    std::string_view Exponent;
};

bool ParseDecimal(std::string_view text, std::string_view separator, DecimalParts& parts)
{
    std::size_t pos = 0;
    SkipBlanks(text, pos);
    parts.Negative = TakeSign(text, pos);
    // The mantissa has digits on at least one side of the separator: 5,
    // 5., .5 and 5.5 are numbers, a separator alone is not.
    parts.Integer = TakeDigits(text, pos);
    // Compared as a string because the separator may be several UTF-8 bytes; an empty separator
    // allows no fraction at all.
    if (!separator.empty() && text.substr(pos).starts_with(separator)) {
        pos += separator.size();
        parts.Fraction = TakeDigits(text, pos);
    }
    if (parts.Integer.empty() && parts.Fraction.empty()) return false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        parts.ExponentNegative = TakeSign(text, pos);
        parts.Exponent = TakeDigits(text, pos);
        // A bare "5e" or "5e+" is refused.
        if (parts.Exponent.empty()) return false;
    }
    SkipBlanks(text, pos);
    // Anything left over rejects the text, e.g. "1,000" with "." as separator stops at the comma.
    return pos == text.size();
}

// Decimal position of the first significant digit plus the exponent,
// saturated: above 0 the value is at least 1. Only asked of values that
// the conversion found out of range, so at least one digit is non-zero.
long long DecimalMagnitude(const DecimalParts& parts)
{
    long long magnitude = 0;
    const std::size_t integerStart = parts.Integer.find_first_not_of('0');
    if (integerStart != std::string_view::npos) {
        // Examples: "0.00123e5" has no non-zero integer digit and its fraction's first non-zero is
        // at index 2, giving -2 + 5 = 3 (123 is 0.123 x 10^3). "123" gives 3.
        magnitude = static_cast<long long>(parts.Integer.size() - integerStart);
    } else {
        const std::size_t fractionStart = parts.Fraction.find_first_not_of('0');
        magnitude = -static_cast<long long>(fractionStart == std::string_view::npos ? 0 : fractionStart);
    }
    long long exponent = 0;
    for (char c : parts.Exponent) {
        exponent = exponent * 10 + (c - '0');
        // Stopping early keeps the sum from overflowing on a long run of exponent digits.
        if (exponent > 1'000'000'000) break; // far beyond any double either way
    }
    return magnitude + (parts.ExponentNegative ? -exponent : exponent);
}

// ---- Digits of a double -------------------------------------------------

// The significant digits carried before any rounding.
constexpr int CarriedDigits = 18;

// The first 18 significant digits of |value| (not zero) and its exponent
// with value = 0.digits x 10^exponent.
DecimalDigits RawDigits(double value)
{
    // The computation stops on these first; should one slip through, it is
    // an error, never a number shown.
    if (!std::isfinite(value)) throw FloatError(FloatFault::InvalidOperation);
    char buffer[64];
    // Precision 17 in scientific form yields one digit, the separator '.', 17 more digits, then e
    // and a signed exponent.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                         std::chars_format::scientific, CarriedDigits - 1);
    (void)ec; // 64 characters always hold 18 digits and an exponent
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = text.find('e');
    DecimalDigits raw;
    raw.Negative = std::signbit(value);
    raw.Digits.push_back(text[0]);
    // The '.' at index 1 is skipped.
    raw.Digits.append(text.substr(2, e - 2));
    int exponent = 0;
    // from_chars accepts no '+', so it is stepped over.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    // Turns d.ddd x 10^e into 0.dddd x 10^(e+1): 1234.5 reads e+03 and stores exponent 4.
    raw.Exponent = exponent + 1;
    return raw;
}

// Keeps `keep` leading digits, rounding half up on the next one, and drops
// trailing zeros. A carry out of the first digit raises the exponent.
DecimalDigits RoundDigits(DecimalDigits number, long long keep)
{
    // Rounding falls entirely left of the first digit: 0.0006 at 2 decimals has exponent -3, so
    // keep is -1 and the result is zero.
    if (keep < 0) {
        number.Digits.clear();
    } else if (keep < static_cast<long long>(number.Digits.size())) {
        // Only the digit at the cut is looked at. For 2.5 kept to 1 digit, '5' rounds "25" up to
        // "3".
        const bool roundUp = number.Digits[static_cast<std::size_t>(keep)] >= '5';
        number.Digits.resize(static_cast<std::size_t>(keep));
        if (roundUp) {
            std::size_t i = number.Digits.size();
            while (i > 0 && number.Digits[i - 1] == '9') number.Digits[--i] = '0';
            // Every kept digit was 9 and the carry ran out: "999" kept to 2 becomes "100" with the
            // exponent one higher, then "1" once the trailing zeros go. With keep 0 the same path
            // gives 0.006 at 2 decimals as "1" x 10^-1, i.e. 0.01.
            if (i == 0) {
                number.Digits.insert(number.Digits.begin(), '1');
                ++number.Exponent;
            } else {
                ++number.Digits[i - 1];
            }
        }
    }
    const std::size_t last = number.Digits.find_last_not_of('0');
    number.Digits.resize(last == std::string::npos ? 0 : last + 1);
    // Resets Negative too, so a value rounded away to nothing never carries a sign.
    if (number.Digits.empty()) number = DecimalDigits{};
    return number;
}

std::string ZeroPadded(long long value, int width)
{
    std::string text = std::to_string(value);
    // A width of 0 adds nothing.
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

char DigitAt(const std::string& digits, long long index)
{
    // Positions past the stored digits (stripped trailing zeros) or before the first one (exponent
    // at or below 0) read as '0'.
    return index >= 0 && index < static_cast<long long>(digits.size()) ? digits[static_cast<std::size_t>(index)] : '0';
}

std::string GroupThousands(const std::string& integer, const std::string& separator)
{
    std::string grouped;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        // The separator goes before each digit whose remaining count is a multiple of 3: "1234567"
        // gives "1,234,567".
        if (i > 0 && (integer.size() - i) % 3 == 0) grouped += separator;
        grouped += integer[i];
    }
    return grouped;
}

} // namespace

double TextToFloat(std::string_view text, const NumberLocale& locale)
{
    DecimalParts parts;
    if (!ParseDecimal(text, locale.DecimalSeparator, parts)) ThrowNotFloat(text);

    // The grammar is checked above, so from_chars only ever sees plain
    // digits: it never meets inf, nan or hexadecimal here.
    std::string plain;
    plain.reserve(text.size() + 4);
    // from_chars takes '-' but not '+', and always expects '.', so the text is rebuilt in that
    // form whatever the locale separator.
    if (parts.Negative) plain += '-';
    plain.append(parts.Integer.empty() ? "0" : parts.Integer);
    if (!parts.Fraction.empty()) plain.append(".").append(parts.Fraction);
    if (!parts.Exponent.empty()) plain.append(parts.ExponentNegative ? "e-" : "e").append(parts.Exponent);

    double value = 0.0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Magnitude above 0 means the value is at least 1, so the range error is an overflow:
        // "1e400" (401) throws, while "1e-400" (-399) returns zero with its sign.
        if (DecimalMagnitude(parts) > 0) ThrowNotFloat(text);
        return parts.Negative ? -0.0 : 0.0; // an underflow becomes 0
    }
    if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) ThrowNotFloat(text);
    return value;
}

std::int32_t TextToInteger(std::string_view text)
{
    std::size_t pos = 0;
    SkipBlanks(text, pos);
    const bool negative = TakeSign(text, pos);
    const std::string_view digits = TakeDigits(text, pos);
    if (digits.empty() || pos != text.size()) ThrowNotInteger(text);
    // Magnitudes are built in 64 bits up to 2^31, so "-2147483648" passes and "2147483648" is
    // refused; each digit is checked at once, so a long run never overflows.
    constexpr long long limit = 2147483648LL; // |INT32_MIN|
    long long magnitude = 0;
    for (char c : digits) {
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) ThrowNotInteger(text);
    }
    if (!negative && magnitude == limit) ThrowNotInteger(text);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

DecimalDigits SignificantDigits(double value, int count)
{
    // Also catches -0.0, which compares equal to 0.0, so zero never gets a sign.
    if (value == 0.0) return {};
    return RoundDigits(RawDigits(value), count);
}

DecimalDigits FixedDigits(double value, int decimals)
{
    if (value == 0.0) return {};
    DecimalDigits raw = RawDigits(value);
    // Keep counts from the first significant digit: 2.5 at 0 decimals has exponent 1, so 1 digit
    // is kept and it becomes 3.
    const long long keep = static_cast<long long>(raw.Exponent) + decimals;
    return RoundDigits(std::move(raw), keep);
}

std::string FormatGeneral(double value, int precision, int exponentDigits, const NumberLocale& locale)
{
    const DecimalDigits number = SignificantDigits(value, precision);
    if (number.Digits.empty()) return "0";
    const std::string& digits = number.Digits;
    const long long count = static_cast<long long>(digits.size());
    const int exponent = number.Exponent;
    std::string text = number.Negative ? "-" : "";
    // Values of at least 0.0001 have an exponent of at least -3. Examples: 0.0012 (digits 12,
    // exponent -2) gives "0.0012"; 1200 (12, exponent 4) gives "1200"; 12.5 gives "12.5".
    if (exponent >= -3 && exponent <= precision) {
        if (exponent <= 0) {
            text += "0" + locale.DecimalSeparator + std::string(static_cast<std::size_t>(-exponent), '0') + digits;
        } else if (count <= exponent) {
            text += digits + std::string(static_cast<std::size_t>(exponent - count), '0');
        } else {
            text += digits.substr(0, static_cast<std::size_t>(exponent)) + locale.DecimalSeparator
                  + digits.substr(static_cast<std::size_t>(exponent));
        }
        return text;
    }
    text += digits[0];
    if (count > 1) text += locale.DecimalSeparator + digits.substr(1);
    // Example: 1E-5 has exponent -4, shown as -5; 1E15 at precision 15 has exponent 16, above the
    // limit.
    const long long shown = static_cast<long long>(exponent) - 1;
    text += shown < 0 ? "E-" : "E";
    text += ZeroPadded(shown < 0 ? -shown : shown, exponentDigits);
    return text;
}

std::string FormatFixed(double value, int decimals, bool thousands, const NumberLocale& locale)
{
    const DecimalDigits number = FixedDigits(value, decimals);
    std::string integer;
    if (number.Exponent <= 0 || number.Digits.empty()) {
        integer = "0";
    } else {
        // Example: 1234.5 at 2 decimals gives digits "12345" with exponent 4, so the integer is
        // "1234" and the decimals read indices 4 and 5 as "50".
        for (long long i = 0; i < number.Exponent; ++i) integer += DigitAt(number.Digits, i);
    }
    std::string text = number.Negative ? "-" : "";
    text += thousands ? GroupThousands(integer, locale.ThousandsSeparator) : integer;
    if (decimals > 0) {
        text += locale.DecimalSeparator;
        for (int i = 0; i < decimals; ++i)
            text += number.Digits.empty() ? '0' : DigitAt(number.Digits, static_cast<long long>(number.Exponent) + i);
    }
    return text;
}

std::string FormatScientific(double value, int precision, const NumberLocale& locale)
{
    const DecimalDigits number = SignificantDigits(value, precision);
    std::string digits = number.Digits.empty() ? "0" : number.Digits;
    // Pads with trailing zeros to exactly `precision` digits.
    digits.resize(static_cast<std::size_t>(precision), '0');
    // Zero is shown with exponent 0, as 0.000E+000 at precision 4.
    const long long shown = number.Digits.empty() ? 0 : static_cast<long long>(number.Exponent) - 1;
    std::string text = number.Negative ? "-" : "";
    text += digits.substr(0, 1) + locale.DecimalSeparator + digits.substr(1);
    text += shown < 0 ? "E-" : "E+";
    text += ZeroPadded(shown < 0 ? -shown : shown, 3);
    return text;
}

std::string FloatToText(double value, const NumberLocale& locale)
{
    // 15 significant digits, with the exponent written as short as it goes.
    return FormatGeneral(value, 15, 0, locale);
}

} // namespace ferrano
