/*
 * Checks text typed into input fields: a decimal is parsed with the locale, refused when NaN or
 * beyond LargestDecimalFieldValue, and written back in the locale's form; a count is parsed as an
 * integer, its magnitude compared with the limits, and an outcome returned with the accepted or
 * limiting value.
 */
#include "core/FieldChecks.h"

#include "core/FloatError.h"
#include "core/LoopModel.h"

#include <cmath>
#include <limits>

namespace ferrano {

bool IsDecimalFieldValue(double value)
{
    // Also false for NaN.
    return std::fabs(value) <= LargestDecimalFieldValue;
}

std::optional<std::string> NormalisedDecimal(std::string_view text, const NumberLocale& locale)
{
    try {
        const double value = TextToFloat(text, locale);
        if (!IsDecimalFieldValue(value)) return std::nullopt;
        return FloatToText(value, locale);
    } catch (const ConvertError&) {
        return std::nullopt;
    }
}

CountCheck CheckCount(std::string_view text, std::int32_t minimum, std::optional<std::int32_t> maximum)
{
    std::int64_t magnitude = 0;
    try {
        magnitude = Magnitude(TextToInteger(text));
    } catch (const ConvertError&) {
        return {CountCheck::Outcome::NotANumber, 0, 0};
    }
    // A count outside its limits reports the limit it crossed, for example 0 against a minimum of
    // 1 gives BelowMinimum with 1.
    if (magnitude < minimum) return {CountCheck::Outcome::BelowMinimum, minimum, minimum};
    if (maximum && magnitude > *maximum) return {CountCheck::Outcome::AboveMaximum, *maximum, *maximum};
    // Only the most negative int32 has a magnitude beyond the int32 range.
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    return {CountCheck::Outcome::Accepted, static_cast<std::int32_t>(std::min(magnitude, highest)), 0};
}

} // namespace ferrano
