#include "ui/WindowPlacement.h"

#include "map/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

namespace ferrano {

void MoveBeside(QWidget& window, const QWidget& owner)
{
    const QScreen* screen = owner.screen();
    if (!screen) return;
    // A window not yet shown has no frame: take the owner's frame around it.
    const QRect ownerFrame = owner.frameGeometry();
    const QSize frameExtra = ownerFrame.size() - owner.geometry().size();
    window.move(PlaceBeside(ownerFrame, window.size() + frameExtra, screen->availableGeometry()));
}

} // namespace ferrano
