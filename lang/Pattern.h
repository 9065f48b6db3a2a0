#pragma once

// Format patterns as translators write them ("%g", "%1:s", "%-8.2f", ...),
// filled from a typed argument list. Translator text is data: it never
// reaches a printf-family function.
//
// A directive is '%' [index ':'] ['-'] [width] ['.' [precision]] type, where
// index, width and precision are decimal digits or '*' (taken from the next
// argument, which must be an integer from 0 to 4096; a negative one is
// invalid). "%%" is a percent sign. There are no flags: "%05d" is width 5
// padded with spaces, and "% d" has the type ' '. Each directive takes the
// argument at a cursor and moves it on; an index moves the cursor. Width
// counts code points and never truncates. A directive cut off by the end of
// the pattern is dropped and ends the output.
//
// Types (case-insensitive): d, u, x take an integer; e, f, g, m, n a double;
// s text. Literal text, including invalid UTF-8, is copied unchanged. A NaN
// or an infinity raises FloatError (an invalid operation): it is never
// written.

#include "core/NumberText.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace ferrano {

using FormatArg = std::variant<std::string, std::int32_t, std::int64_t, double>;

// "No argument for format '%s'" or "Format '%s' invalid or incompatible with
// argument", with the offending directive in place of %s.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& message, std::string pattern = {})
        : std::runtime_error(message), m_pattern(std::move(pattern))
    {
    }

    // The whole pattern that failed, so that a message can say which text
    // of the language it is.
    const std::string& Pattern() const { return m_pattern; }

private:
    std::string m_pattern;
};

std::string FormatPattern(std::string_view pattern, std::span<const FormatArg> args, const NumberLocale& locale);

} // namespace ferrano
