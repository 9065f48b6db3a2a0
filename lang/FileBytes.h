#pragma once

// Reading small files whole, with a bound: a file that is larger than it
// should be, or that keeps growing, is refused rather than read into memory.

#include <cstddef>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>

namespace ferrano {

// The bytes of stream up to its end, or nothing when it holds more than
// limit bytes or a read fails. Takes at most limit + 1 bytes from the
// stream, however long it is.
std::optional<std::string> ReadAtMost(std::istream& stream, std::size_t limit);

// The bytes of a regular file of at most limit bytes, or nothing when the
// path is no regular file (a directory, a pipe or a device might never
// end), cannot be opened, or is larger: its size is checked before reading,
// and a file that grows past the limit while being read is refused too.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::size_t limit);

} // namespace ferrano
