#include "lang/UserLocale.h"

#include <QLocale>

namespace ferrano {

NumberLocale CurrentNumberLocale()
{
    const QLocale locale;
    return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

} // namespace ferrano
