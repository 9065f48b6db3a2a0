// Any pattern with any argument list: formatting either succeeds or raises
// FormatError with one of its two messages, and never crashes, hangs or
// allocates without bound.
//
// Input: the pattern, then optionally a NUL byte and bytes that spell the
// arguments (count, then kind and value of each). Without a NUL a fixed mix
// of arguments is used, so plain-text seeds stay readable.

#include "lang/Pattern.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<ferrano::FormatArg> DefaultArgs()
{
    return {std::string("text"), std::int32_t{-5}, std::int64_t{1} << 40, 2.5, std::string("Gr\xC3\xB6\xC3\x9F" "e"),
            std::int32_t{3}, -1234.5678};
}

// Small integers are likely, so that '*' fields and indexes often hit.
std::vector<ferrano::FormatArg> ArgsFrom(FuzzedDataProvider& input)
{
    std::vector<ferrano::FormatArg> args;
    const int count = input.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < count && input.remaining_bytes() > 0; ++i) {
        switch (input.ConsumeIntegralInRange(0, 4)) {
        case 0: args.emplace_back(input.ConsumeRandomLengthString(32)); break;
        case 1: args.emplace_back(input.ConsumeIntegral<std::int32_t>()); break;
        case 2: args.emplace_back(input.ConsumeIntegral<std::int64_t>()); break;
        case 3: args.emplace_back(input.ConsumeFloatingPoint<double>()); break;
        default: args.emplace_back(static_cast<std::int32_t>(input.ConsumeIntegralInRange(-2, 20))); break;
        }
    }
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
    try {
        const std::string text = ferrano::FormatPattern(pattern, args, locale);
        // Text without a '%' is copied byte for byte.
        if (pattern.find('%') == std::string_view::npos && text != pattern) __builtin_trap();
    } catch (const ferrano::FormatError& error) {
        if (!IsFormatMessage(error.what())) __builtin_trap();
    }
    return 0;
}
