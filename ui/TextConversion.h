#pragma once

// Texts between the UTF-8 of the core and language tables and Qt; the
// user's locale as numbers read and write it comes with them.

#include "lang/UserLocale.h"

#include <QString>

#include <string>

namespace ferrano {

inline QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}
inline std::string ToUtf8(const QString& text)
{
    return text.toStdString();
}

} // namespace ferrano
