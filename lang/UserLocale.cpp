/*
 * Reads the default QLocale's decimal point and group separator as UTF-8 into a NumberLocale.
 */
#include "lang/UserLocale.h"

#include "lang/TextConversion.h"

#include <QLocale>

namespace ferrano {

NumberLocale CurrentNumberLocale()
{
    const QLocale locale;
    return {ToUtf8(locale.decimalPoint()), ToUtf8(locale.groupSeparator())};
}

} // namespace ferrano
