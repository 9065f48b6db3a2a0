#pragma once

// Where a command's output goes: a file, a pipe or a device, or standard
// output.

#include "files/SafeSave.h"

#include <QByteArrayView>
#include <QString>

#include <cstdio>
#include <optional>

namespace ferrano {

// The name that stands for standard output: "-o -".
inline constexpr char StandardOutputName[] = "-";

// Writes bytes to standardOutput for StandardOutputName (binary, flushed);
// into a pipe or a device at path (a FIFO a script reads, /dev/null) as
// they come, since a file renamed over it would leave its reader with
// nothing; else to the file at path whole or not at all, through
// WriteFileAtomically. A folder at path is refused. Says why when a byte
// could not be written.
[[nodiscard]] std::optional<WriteFailure> WriteOutput(const QString& path, QByteArrayView bytes,
                                                      std::FILE* standardOutput);

} // namespace ferrano
