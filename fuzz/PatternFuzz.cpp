// Any pattern with a fixed mix of arguments: formatting either succeeds or
// raises FormatError, and never crashes, hangs or allocates without bound.

#include "lang/Pattern.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ferrano::FormatArg args[] = {std::string("text"), std::int32_t{-5}, std::int64_t{1} << 40, 2.5};
    try {
        (void)ferrano::FormatPattern({reinterpret_cast<const char*>(data), size}, args, {});
    } catch (const ferrano::FormatError&) {
    }
    return 0;
}
