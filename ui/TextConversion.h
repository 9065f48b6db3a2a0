#pragma once

// Texts between the UTF-8 of the core and language tables and Qt, and the
// user's locale as numbers read and write it.

#include "core/NumberText.h"

#include <QString>

#include <string>

namespace ferrano {

NumberLocale CurrentNumberLocale();

inline QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}
inline std::string ToUtf8(const QString& text)
{
    return text.toStdString();
}

} // namespace ferrano
