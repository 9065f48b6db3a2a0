#pragma once

// Format patterns as translators write them ("%g", "%1:s", "%-8.2f", ...),
// filled from a typed argument list. Translator text is data: it never
// reaches a printf-family function.

#include "core/NumberText.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace ferrano {

using FormatArg = std::variant<std::string, std::int32_t, std::int64_t, double>;

// "No argument for format '%s'" or "Format '%s' invalid or incompatible with
// argument", with the offending directive in place of %s.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string FormatPattern(std::string_view pattern, std::span<const FormatArg> args, const NumberLocale& locale);

} // namespace ferrano
