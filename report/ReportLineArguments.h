#pragma once

// Which values each report line receives: one table for the report that
// fills the lines, the checks of the shipped language files and the fuzz
// target that feeds any language file through the report.

#include "lang/Pattern.h"

#include <span>

namespace ferrano {

// The kind of a value passed to a pattern, as FormatArg holds it.
enum class ArgumentKind { Text, Int32, Int64, Double };

ArgumentKind KindOf(const FormatArg& value);

// The kinds of the values report line `line` (string1 ... string31 of the
// language, TextTable entries 1 to 31) receives, in order. Empty for a line
// that takes none: it is written as it stands, so a '%' in it is shown as
// written. Raises std::out_of_range for any other number.
std::span<const ArgumentKind> ReportLineArguments(int line);

} // namespace ferrano
