#include "ui/ProgramIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace ferrano {

QList<QSize> ProgramIconSizes()
{
    return {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
}

QIcon ProgramIcon()
{
    // Drawn here rather than left to an icon-engine plugin, so that the
    // icon is there wherever the SVG module is, and crisp at every size.
    QSvgRenderer renderer(QStringLiteral(":/icons/ferrano.svg"));
    if (!renderer.isValid()) return {};
    QIcon icon;
    for (const QSize& size : ProgramIconSizes()) {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace ferrano
