#include "files/SafeSave.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace ferrano {

namespace {

// Qt words the failure of its own calls; where it has no words, the errno
// the failing call left (cleared before the call, so never a stale one).
WriteFailure Failure(const QFileDevice& file, int error)
{
    if (file.error() != QFileDevice::NoError) return {file.errorString()};
    if (error != 0) return {QString::fromLocal8Bit(std::strerror(error))};
    return {QStringLiteral("The file could not be written completely.")};
}

// The temporary file goes, and the file at its path stays as it was.
WriteFailure GiveUp(QSaveFile& file, WriteFailure failure)
{
    file.cancelWriting();
    (void)file.commit(); // refused after the cancel: removes the temporary file
    return failure;
}

} // namespace

std::optional<WriteFailure> WriteFileAtomically(const QString& path, QByteArrayView contents)
{
    QSaveFile file(path);
    // Unbuffered: each write reaches the system at once, so a failing one
    // fails here with the system's reason. A buffered write would report
    // success and fail only in the flush inside commit(), which QSaveFile
    // does not check: it would put the cut-off file in place.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return Failure(file, errno);
    // A write may stop short (a full disk, a size limit): the next one
    // then fails with the reason, or gets further.
    qsizetype written = 0;
    while (written < contents.size()) {
        errno = 0;
        const qint64 step = file.write(contents.data() + written, contents.size() - written);
        const int error = errno;
        if (step <= 0) return GiveUp(file, Failure(file, error));
        written += static_cast<qsizetype>(step);
    }
    errno = 0;
    if (!file.flush()) return GiveUp(file, Failure(file, errno));
    errno = 0;
    if (!file.commit()) return Failure(file, errno); // read now: a later call would clear it
    return std::nullopt;
}

} // namespace ferrano
