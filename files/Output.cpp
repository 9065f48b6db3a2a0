/*
 * A command's output goes to standard output, is written in place into an existing pipe or device,
 * or replaces a regular file atomically. A folder is refused up front, with the system's own text
 * for EISDIR.
 */
#include "files/Output.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace ferrano {

namespace {

std::optional<WriteFailure> WriteToStandardOutput(QByteArrayView bytes, std::FILE* standardOutput)
{
#ifdef _WIN32
    // In text mode the Windows C runtime would turn each newline into CR LF and change the bytes
    // written.
    _setmode(_fileno(standardOutput), _O_BINARY);
#endif
    // Cleared so that strerror describes the failing fwrite or fflush and not an error left by an
    // earlier call.
    errno = 0;
    const auto size = static_cast<std::size_t>(bytes.size());
    if (std::fwrite(bytes.data(), 1, size, standardOutput) != size || std::fflush(standardOutput) != 0)
        return WriteFailure{QString::fromLocal8Bit(std::strerror(errno))};
    return std::nullopt;
}

std::optional<WriteFailure> WriteToDevice(const QString& path, QByteArrayView bytes)
{
    QFile device(path);
    if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return WriteFailure{device.errorString()};
    for (qsizetype written = 0; written < bytes.size();) {
        const qint64 now = device.write(bytes.data() + written, bytes.size() - written);
        // A short write loops on for the rest; a count of zero would loop forever, so it ends the
        // write with the device's reason, as a negative one does.
        if (now <= 0) return WriteFailure{device.errorString()};
        written += static_cast<qsizetype>(now);
    }
    return std::nullopt;
}

} // namespace

std::optional<WriteFailure> WriteOutput(const QString& path, QByteArrayView bytes, std::FILE* standardOutput)
{
    if (path == QLatin1String(StandardOutputName)) return WriteToStandardOutput(bytes, standardOutput);
    // A folder would be refused by the rename at the end anyway; say so
    // plainly, in the system's words as every other failure to write is.
    const QFileInfo target(path);
    if (target.isDir()) return WriteFailure{QString::fromLocal8Bit(std::strerror(EISDIR))};
    if (target.exists() && !target.isFile()) return WriteToDevice(path, bytes);
    return WriteFileAtomically(path, bytes);
}

} // namespace ferrano
