#include "files/FileNames.h"

#include "lang/Pattern.h"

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
    const std::array<FormatArg, 2> values = {
        QDir::toNativeSeparators(path).toStdString(), failure.Reason.toStdString()};
    return FormatPattern(pattern, values, locale);
}

} // namespace ferrano
