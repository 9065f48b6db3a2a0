#pragma once

// Writing a file whole or not at all. Every file the program writes goes
// through here, so that a full disk, a file-size limit or a failing device
// never leaves a cut-off file in place of a good one.

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace ferrano {

// Why a file could not be written, in the system's words: "No space left on
// device", "File too large", "Permission denied".
struct WriteFailure {
    QString Reason;
};

// Writes contents to path: into a new file beside it, which replaces the
// file at path only once every byte is written and flushed. On failure the
// file at path is as it was, nothing new is left in its folder, and the
// result says why. Throws nothing but std::bad_alloc.
[[nodiscard]] std::optional<WriteFailure> WriteFileAtomically(const QString& path, QByteArrayView contents);

} // namespace ferrano
