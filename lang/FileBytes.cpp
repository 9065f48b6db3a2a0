/*
 * Reads small files whole with a byte cap. ReadSmallFile refuses non-regular paths and oversized
 * files by their reported size, then ReadAtMost reads in 64 KiB chunks, never asking for more than
 * one byte past the limit.
 */
#include "lang/FileBytes.h"

#include <fstream>
#include <system_error>

namespace ferrano {

std::optional<std::string> ReadAtMost(std::istream& stream, std::size_t limit)
{
    constexpr std::size_t chunk = std::size_t{64} * 1024;
    std::string bytes;
    // One byte beyond the limit tells a file at the limit from a larger one.
    while (bytes.size() <= limit && stream) {
        const std::size_t room = limit - bytes.size();
        // With limit 100 and nothing read yet, room is 100 and wanted is 101. If all 101 bytes
        // arrive, the size exceeds the limit and the read is refused.
        const std::size_t wanted = room < chunk ? room + 1 : chunk;
        const std::size_t start = bytes.size();
        bytes.resize(start + wanted);
        stream.read(bytes.data() + start, static_cast<std::streamsize>(wanted));
        // Shrinks to the bytes actually read, since the last read may stop short at end of file.
        bytes.resize(start + static_cast<std::size_t>(stream.gcount()));
    }
    // Reaching end of file sets failbit, so only badbit counts as a failed read.
    if (stream.bad() || bytes.size() > limit) return std::nullopt;
    return bytes;
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::size_t limit)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > limit) return std::nullopt;
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return std::nullopt;
    return ReadAtMost(stream, limit);
}

} // namespace ferrano
