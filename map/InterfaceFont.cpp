/*
 * Builds the interface font from a default QFont: the first listed family that is found, at 8
 * points.
 */
#include "map/InterfaceFont.h"

#include <QStringList>

namespace ferrano {

QFont InterfaceFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(8);
    return font;
}

} // namespace ferrano
