#include "map/RasterPlanCheck.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace ferrano {

namespace {

constexpr qsizetype PngSignatureBytes = 8;
// A chunk's length, type and checksum around its data.
constexpr qsizetype PngLengthBytes = 4, PngTypeBytes = 4, PngChecksumBytes = 4;
constexpr std::uint32_t LargestPngChunk = 0x7FFFFFFFu;

std::uint32_t BigEndian32(QByteArrayView bytes, qsizetype at)
{
    std::uint32_t value = 0;
    for (qsizetype i = 0; i < 4; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// The CRC-32 of PNG chunks, a byte at a time from a table.
constexpr std::array<std::uint32_t, 256> CrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t crc = n;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        table[n] = crc;
    }
    return table;
}();

std::uint32_t Crc32(QByteArrayView bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) crc = CrcTable[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A critical chunk's type starts with a capital; the decoder stops on a
// wrong checksum there, and only warns on the others.
bool IsCritical(QByteArrayView type)
{
    return type[0] >= 'A' && type[0] <= 'Z';
}

constexpr std::uint8_t JpegMarker = 0xFF;
constexpr std::uint8_t EndOfPicture = 0xD9, StartOfScan = 0xDA, FirstRestart = 0xD0, LastRestart = 0xD7,
                       Temporary = 0x01, StartOfPicture = 0xD8;

std::uint8_t ByteAt(QByteArrayView bytes, qsizetype at)
{
    return static_cast<std::uint8_t>(bytes[at]);
}

// Markers that stand alone, without a length and data.
bool StandsAlone(std::uint8_t marker)
{
    return (marker >= FirstRestart && marker <= LastRestart) || marker == Temporary || marker == StartOfPicture;
}

// Where the marker after a scan's compressed data starts: past stuffed
// bytes (FF 00) and restart markers; the size when the data runs to the
// end of the file.
qsizetype AfterCompressedData(QByteArrayView bytes, qsizetype at)
{
    for (;;) {
        const void* found = std::memchr(bytes.data() + at, JpegMarker, static_cast<std::size_t>(bytes.size() - at));
        if (!found) return bytes.size();
        at = static_cast<const char*>(found) - bytes.data();
        if (at + 1 >= bytes.size()) return bytes.size();
        const std::uint8_t next = ByteAt(bytes, at + 1);
        if (next == 0x00 || next == JpegMarker || (next >= FirstRestart && next <= LastRestart)) {
            at += next == JpegMarker ? 1 : 2;
            continue;
        }
        return at;
    }
}

} // namespace

RasterShape PngShape(QByteArrayView bytes)
{
    for (qsizetype at = PngSignatureBytes;;) {
        if (bytes.size() - at < PngLengthBytes + PngTypeBytes + PngChecksumBytes) return RasterShape::CutShort;
        const std::uint32_t length = BigEndian32(bytes, at);
        if (length > LargestPngChunk) return RasterShape::Damaged;
        const QByteArrayView type = bytes.sliced(at + PngLengthBytes, PngTypeBytes);
        if (!IsLetter(type[0]) || !IsLetter(type[1]) || !IsLetter(type[2]) || !IsLetter(type[3]))
            return RasterShape::Damaged;
        const qsizetype checksumAt = at + PngLengthBytes + PngTypeBytes + static_cast<qsizetype>(length);
        if (bytes.size() - PngChecksumBytes < checksumAt) return RasterShape::CutShort;
        if (IsCritical(type)
            && Crc32(bytes.sliced(at + PngLengthBytes, PngTypeBytes + static_cast<qsizetype>(length)))
                   != BigEndian32(bytes, checksumAt))
            return RasterShape::Damaged;
        if (type == QByteArrayView("IEND")) return RasterShape::Whole;
        at = checksumAt + PngChecksumBytes;
    }
}

RasterShape JpegShape(QByteArrayView bytes)
{
    for (qsizetype at = 2;;) { // after the start-of-picture marker
        // The decoder skips stray bytes before a marker (and says so), as
        // does this walk.
        while (at < bytes.size() && ByteAt(bytes, at) != JpegMarker) ++at;
        while (at + 1 < bytes.size() && ByteAt(bytes, at + 1) == JpegMarker) ++at; // fill bytes
        if (at + 1 >= bytes.size()) return RasterShape::CutShort;
        const std::uint8_t marker = ByteAt(bytes, at + 1);
        if (marker == EndOfPicture) return RasterShape::Whole;
        at += 2;
        if (StandsAlone(marker)) continue;
        if (bytes.size() - at < 2) return RasterShape::CutShort;
        const qsizetype length = (qsizetype{ByteAt(bytes, at)} << 8) | ByteAt(bytes, at + 1);
        if (length < 2) return RasterShape::Damaged;
        if (bytes.size() - at < length) return RasterShape::CutShort;
        at += length;
        if (marker == StartOfScan) at = AfterCompressedData(bytes, at);
    }
}

} // namespace ferrano
