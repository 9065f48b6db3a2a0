/*
 * Saved names get an extension only when they have none, and a failed save is worded from a
 * language's pattern.
 */
#include "files/FileNames.h"

#include "lang/Pattern.h"
#include "lang/TextConversion.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace ferrano {

QString WithExtension(const QString& path, QStringView suffix)
{
    return QFileInfo(path).suffix().isEmpty() ? path + u'.' + suffix.toString() : path;
}

std::string SaveFailureMessage(std::string_view pattern, const QString& path, const WriteFailure& failure,
                               const NumberLocale& locale)
{
    // The pattern's first value is the path with native separators, its second the system's
    // reason.
    const std::array<FormatArg, 2> values = {ToUtf8(QDir::toNativeSeparators(path)), ToUtf8(failure.Reason)};
    return FormatPattern(pattern, values, locale);
}

} // namespace ferrano
