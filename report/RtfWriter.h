#pragma once

// Rich Text Format from a text document: what the report window saves.

#include "files/SafeSave.h"

#include <QByteArray>
#include <QString>
#include <QTextFormat>

#include <optional>

class QTextDocument;

namespace ferrano {

// Character-format property that marks text the user cannot change (the
// report's footer); the writer keeps it as RTF's protected text.
inline constexpr int ProtectedTextProperty = QTextFormat::UserProperty + 1;

// The whole document as RTF: 7-bit ASCII, every paragraph with its
// alignment and bullets, every run with its font, size, bold, italic,
// underline, strikeout, colour and protection. The same document always
// gives the same bytes.
QByteArray WriteRtf(const QTextDocument& document);

// Writes the document to path whole or not at all: on failure the file is
// as it was, nothing is left beside it, and the result says why. Never
// throws.
[[nodiscard]] std::optional<WriteFailure> SaveRtf(const QTextDocument& document, const QString& path);

} // namespace ferrano
