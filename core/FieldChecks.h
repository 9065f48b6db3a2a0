#pragma once

// The checks a numeric input field gets when the user leaves it. A field
// never keeps a text that does not convert, nor a count outside its limits.

#include "core/NumberText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ferrano {

// The largest magnitude a decimal field accepts. A field shows its value in
// general format (15 significant digits, rounded half up) and must be able
// to read that text back; every larger double rounds to
// 1.79769313486232E308, beyond the double range. This is the double written
// 1.797693134862315e308, a hair below that decimal.
inline constexpr double LargestDecimalFieldValue = 1.797693134862315e308;

// The one rule for decimal values, applied by the fields and by the design
// reader alike: finite and at most LargestDecimalFieldValue in magnitude.
bool IsDecimalFieldValue(double value);

// The text a valid decimal field is rewritten to (general format: "007.50"
// becomes "7.5"), or nothing when the text is not a number or its rewritten
// text would not convert back (a value rounded beyond the double range).
std::optional<std::string> NormalisedDecimal(std::string_view text, const NumberLocale& locale);

struct CountCheck {
    enum class Outcome { Accepted, NotANumber, BelowMinimum, AboveMaximum };
    Outcome Result = Outcome::NotANumber;
    std::int32_t Value = 0; // the value the field takes (after the absolute value and clamping)
    std::int32_t Limit = 0; // the limit a BelowMinimum or AboveMaximum message names
};

// A whole-number field: the absolute value of the text, raised to minimum
// or lowered to maximum. Without a maximum the value stays within int32.
CountCheck CheckCount(std::string_view text, std::int32_t minimum, std::optional<std::int32_t> maximum);

} // namespace ferrano
