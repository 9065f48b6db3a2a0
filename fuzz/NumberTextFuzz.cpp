// Numbers as text, both ways, in both locales.
//
// Text to number: any bytes either convert to a finite value or raise
// ConvertError naming the text. A text a decimal field accepts is rewritten
// into a text the field accepts again unchanged, and that converts to a value
// written the same way; the field refuses only values whose 15 digits round
// beyond the double range.
//
// Number to text: any finite double, taken bit for bit from the input, is
// written in every format without a fault, and the text converts back: to
// the same value from 17 digits or more, otherwise within the rounding of
// the digits written.
//
// Input: the first byte's lowest bit picks the locale ('.' or ','); the rest
// is the text, and, read again as raw doubles with a precision byte each,
// the numbers.

#include "core/FieldChecks.h"
#include "core/FloatError.h"
#include "core/NumberText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

using ferrano::NumberLocale;

// Aborts so that libFuzzer keeps the input as a finding.
[[noreturn]] void Fail(const char* what, std::string_view text)
{
    std::fprintf(stderr, "%s: '%.*s'\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

[[noreturn]] void Fail(const char* what, double value)
{
    std::fprintf(stderr, "%s: %.17g\n", what, value);
    std::abort();
}

// The message of a ConvertError names the text; what() ends at a NUL in it.
bool NamesText(const ferrano::ConvertError& error, std::string_view text, std::string_view complaint)
{
    const std::string expected = "'" + std::string(text) + "' " + std::string(complaint);
    return std::string_view(error.what()) == std::string_view(expected).substr(0, expected.find('\0'));
}

std::optional<double> ToFloat(std::string_view text, const NumberLocale& locale)
{
    try {
        const double value = ferrano::TextToFloat(text, locale);
        if (!std::isfinite(value)) Fail("TextToFloat gave a value that is not finite", text);
        return value;
    } catch (const ferrano::ConvertError& error) {
        if (!NamesText(error, text, "is not a valid floating point value"))
            Fail("TextToFloat failed with another message", text);
        return std::nullopt;
    }
}

// The smallest magnitude whose 15 significant digits round beyond the
// largest double: 1.79769313486232E308 does not convert.
constexpr double FirstBeyondFifteenDigits = 1.7976931348623151e308;

void CheckDecimalField(std::string_view text, const NumberLocale& locale)
{
    const std::optional<double> value = ToFloat(text, locale);
    const std::optional<std::string> shown = ferrano::NormalisedDecimal(text, locale);
    if (!value) {
        if (shown) Fail("a text that does not convert was accepted", text);
        return;
    }
    if (!shown) {
        if (std::fabs(*value) < FirstBeyondFifteenDigits) Fail("a number was refused", text);
        return;
    }
    if (ferrano::NormalisedDecimal(*shown, locale) != shown) Fail("the rewritten text is not kept again", *shown);
    const std::optional<double> again = ToFloat(*shown, locale);
    if (!again || ferrano::FloatToText(*again, locale) != *shown) Fail("the rewritten text reads differently", *shown);
}

void CheckInteger(std::string_view text)
{
    try {
        const std::int32_t value = ferrano::TextToInteger(text);
        if (ferrano::TextToInteger(std::to_string(value)) != value) Fail("an integer does not read back", text);
    } catch (const ferrano::ConvertError& error) {
        if (!NamesText(error, text, "is not a valid integer value"))
            Fail("TextToInteger failed with another message", text);
    }
}

// The text converts back to value: exactly, or within `tolerance`.
void CheckReadsBack(const std::string& text, double value, double tolerance, const NumberLocale& locale)
{
    const std::optional<double> back = ToFloat(text, locale);
    if (!back) Fail("a written number does not convert", text);
    if (!(std::fabs(*back - value) <= tolerance)) Fail("a written number reads as another value", text);
}

// Half a unit in the last of `digits` significant digits, generously: the
// written digits come from 18 digits rounded once more, and a denormal
// reads back to the nearest one.
double SignificantTolerance(double value, int digits)
{
    return std::fabs(value) * std::pow(10.0, 1 - digits) + std::numeric_limits<double>::denorm_min();
}

std::string WithoutThousands(std::string text, const NumberLocale& locale)
{
    for (std::size_t at = text.find(locale.ThousandsSeparator); at != std::string::npos;
         at = text.find(locale.ThousandsSeparator, at))
        text.erase(at, locale.ThousandsSeparator.size());
    return text;
}

void CheckWritten(double value, int precisionByte, const NumberLocale& locale)
{
    const int precision = 2 + precisionByte % 17; // 2 to 18
    const int decimals = precisionByte % 19;      // 0 to 18

    const std::string field = ferrano::FloatToText(value, locale);
    const std::optional<double> fieldBack = ToFloat(field, locale);
    if (!fieldBack) {
        if (std::fabs(value) < FirstBeyondFifteenDigits) Fail("a field's text does not convert", field);
    } else if (ferrano::FloatToText(*fieldBack, locale) != field) {
        Fail("a field's text does not read back the same", field);
    }

    for (const int exponentDigits : {0, 3}) {
        const std::string general = ferrano::FormatGeneral(value, precision, exponentDigits, locale);
        // 17 digits hold every double; fewer may round beyond the range.
        if (precision >= 17) CheckReadsBack(general, value, 0.0, locale);
        else if (std::fabs(value) < 1e308)
            CheckReadsBack(general, value, SignificantTolerance(value, precision), locale);
    }

    const std::string scientific = ferrano::FormatScientific(value, precision, locale);
    if (precision >= 17) CheckReadsBack(scientific, value, 0.0, locale);
    else if (std::fabs(value) < 1e308)
        CheckReadsBack(scientific, value, SignificantTolerance(value, precision), locale);

    const std::string fixed = ferrano::FormatFixed(value, decimals, false, locale);
    CheckReadsBack(fixed, value, 0.5 * std::pow(10.0, -decimals) + SignificantTolerance(value, 17), locale);
    if (WithoutThousands(ferrano::FormatFixed(value, decimals, true, locale), locale) != fixed)
        Fail("grouping changes the digits", fixed);
}

void CheckNonFinite(double value, const NumberLocale& locale)
{
    try {
        (void)ferrano::FloatToText(value, locale);
    } catch (const ferrano::FloatError& error) {
        if (error.fault() == ferrano::FloatFault::InvalidOperation) return;
    }
    Fail("a value that is not finite was written", value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const NumberLocale locale = data[0] & 1 ? NumberLocale{",", "."} : NumberLocale{".", ","};
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    CheckDecimalField(text, locale);
    CheckInteger(text);

    // Every 9 bytes: a double bit for bit, then its precision byte.
    for (std::size_t at = 1; at + 9 <= size; at += 9) {
        double value;
        std::memcpy(&value, data + at, sizeof value);
        if (std::isfinite(value)) CheckWritten(value, data[at + 8], locale);
        else CheckNonFinite(value, locale);
    }
    return 0;
}
