#include "lang/Pattern.h"

namespace ferrano {

// Placeholder until the formatter lands.
std::string FormatPattern(std::string_view pattern, std::span<const FormatArg>, const NumberLocale&)
{
    return std::string(pattern);
}

} // namespace ferrano
