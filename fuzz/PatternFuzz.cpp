// Any pattern with any argument list: formatting either succeeds or raises
// FormatError with one of its two messages, or FloatError (an invalid
// operation) for a NaN or an infinity that a directive takes, and never
// crashes, hangs or allocates without bound. A value that is not finite is
// never written: where formatting succeeds, no directive took one.
//
// Input: the pattern, then optionally a NUL byte and bytes that spell the
// arguments (count, then kind and value of each). Without a NUL a fixed mix
// of arguments is used, so plain-text seeds stay readable.

#include "core/FloatError.h"
#include "lang/Pattern.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

std::vector<ferrano::FormatArg> DefaultArgs()
{
    return {std::string("text"),
            std::int32_t{-5},
            std::int64_t{1} << 40,
            2.5,
            std::string("Gr\xC3\xB6\xC3\x9F"
                        "e"),
            std::int32_t{3},
            -1234.5678};
}

// Doubles that the computation never lets through, and the edges of the
// finite ones, which ConsumeFloatingPoint rarely gives.
double SpecialDouble(FuzzedDataProvider& input)
{
    constexpr double values[] = {std::numeric_limits<double>::quiet_NaN(),  std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),  -0.0,
                                 std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                                 -std::numeric_limits<double>::max()};
    return values[input.ConsumeIntegralInRange<std::size_t>(0, std::size(values) - 1)];
}

// Small integers are likely, so that '*' fields and indexes often hit.
std::vector<ferrano::FormatArg> ArgsFrom(FuzzedDataProvider& input)
{
    std::vector<ferrano::FormatArg> args;
    const int count = input.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < count && input.remaining_bytes() > 0; ++i) {
        switch (input.ConsumeIntegralInRange(0, 5)) {
        case 0: args.emplace_back(input.ConsumeRandomLengthString(32)); break;
        case 1: args.emplace_back(input.ConsumeIntegral<std::int32_t>()); break;
        case 2: args.emplace_back(input.ConsumeIntegral<std::int64_t>()); break;
        case 3: args.emplace_back(input.ConsumeFloatingPoint<double>()); break;
        case 4: args.emplace_back(SpecialDouble(input)); break;
        default: args.emplace_back(static_cast<std::int32_t>(input.ConsumeIntegralInRange(-2, 20))); break;
        }
    }
    return args;
}

bool IsFinite(const ferrano::FormatArg& arg)
{
    const auto* value = std::get_if<double>(&arg);
    return !value || std::isfinite(*value);
}

// The same arguments with every NaN and infinity made 0.
std::vector<ferrano::FormatArg> FiniteOnly(std::vector<ferrano::FormatArg> args)
{
    for (ferrano::FormatArg& arg : args)
        if (!IsFinite(arg)) arg = 0.0;
    return args;
}

bool IsFormatMessage(std::string_view message)
{
    return (message.starts_with("No argument for format '") && message.ends_with("'"))
        || (message.starts_with("Format '") && message.ends_with("' invalid or incompatible with argument"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view pattern = input.substr(0, nul);
    std::vector<ferrano::FormatArg> args;
    if (nul == std::string_view::npos) {
        args = DefaultArgs();
    } else {
        FuzzedDataProvider rest(data + nul + 1, size - nul - 1);
        args = ArgsFrom(rest);
    }

    const ferrano::NumberLocale locale = size % 2 ? ferrano::NumberLocale{",", "."} : ferrano::NumberLocale{};
    std::optional<std::string> text;
    try {
        text = ferrano::FormatPattern(pattern, args, locale);
        // Text without a '%' is copied byte for byte.
        if (pattern.find('%') == std::string_view::npos && *text != pattern) __builtin_trap();
    } catch (const ferrano::FormatError& error) {
        if (!IsFormatMessage(error.what())) __builtin_trap();
    } catch (const ferrano::FloatError& error) {
        if (error.fault() != ferrano::FloatFault::InvalidOperation) __builtin_trap();
        if (std::all_of(args.begin(), args.end(), IsFinite)) __builtin_trap();
    }
    // Had a directive taken a NaN or an infinity, formatting would have
    // failed: with them made finite, a success reads exactly the same.
    if (text && !std::all_of(args.begin(), args.end(), IsFinite)
        && ferrano::FormatPattern(pattern, FiniteOnly(args), locale) != *text)
        __builtin_trap();
    return 0;
}
