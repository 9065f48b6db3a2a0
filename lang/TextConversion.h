#pragma once

// Texts between Qt and the UTF-8 that the core, the language tables and
// the patterns hold: the one conversion each way for the whole program.

#include <QString>

#include <string>
#include <string_view>

namespace ferrano {

inline QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToUtf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace ferrano
