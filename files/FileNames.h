#pragma once

// What every save does with the name it is given, and the one way a failed
// save is worded.

#include "core/NumberText.h"
#include "files/SafeSave.h"

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace ferrano {

// path with "." and suffix added when its file name has no extension; a
// name with another extension is taken as the user typed it.
QString WithExtension(const QString& path, QStringView suffix);

// The message for a save to path that failed: pattern, a language's text,
// filled with the path as the platform writes it and the system's reason.
// Throws FormatError when the pattern does not fit these two texts.
std::string SaveFailureMessage(std::string_view pattern, const QString& path, const WriteFailure& failure,
                               const NumberLocale& locale);

} // namespace ferrano
