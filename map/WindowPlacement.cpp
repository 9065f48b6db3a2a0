#include "map/WindowPlacement.h"

#include <algorithm>

namespace ferrano {

namespace {

// The nearest value to wanted from low to high; low when the range is
// empty, so that a window too large shows its top-left corner.
int Within(int wanted, int low, int high)
{
    return std::max(low, std::min(wanted, high));
}

} // namespace

QPoint PlaceBeside(const QRect& owner, const QSize& window, const QRect& available)
{
    // QRect's right() is the last pixel inside: one past it is where the
    // next frame may start.
    const int rightOfOwner = owner.left() + owner.width();
    const int screenEnd = available.left() + available.width();
    const int lastLeft = screenEnd - window.width();
    int left = 0;
    if (rightOfOwner + window.width() <= screenEnd) left = rightOfOwner;
    else if (owner.left() - window.width() >= available.left()) left = owner.left() - window.width();
    else {
        // No room on either side: keep to the side with more room, against
        // the screen's edge, so that as much of the owner shows as can.
        const int roomRight = screenEnd - rightOfOwner;
        const int roomLeft = owner.left() - available.left();
        left = roomRight >= roomLeft ? lastLeft : available.left();
    }
    const int lastTop = available.top() + available.height() - window.height();
    return {Within(left, available.left(), lastLeft), Within(owner.top(), available.top(), lastTop)};
}

QRect BoundedFrame(const QRect& frame, const QSize& minimum, const QRect& available)
{
    const auto side = [](int remembered, int smallest, int room) {
        return std::max(smallest, std::min(remembered, room));
    };
    const int width = side(frame.width(), minimum.width(), available.width());
    const int height = side(frame.height(), minimum.height(), available.height());
    const int left = Within(frame.left(), available.left(), available.left() + available.width() - width);
    const int top = Within(frame.top(), available.top(), available.top() + available.height() - height);
    return {left, top, width, height};
}

} // namespace ferrano
