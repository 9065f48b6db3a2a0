#pragma once

// Where a window opens beside the window that opens it, so that both can
// be seen: to its right where the screen has room, else to its left, else
// as far aside as the screen allows. All rectangles are frames (title bar
// and border included), in the screen's co-ordinates.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace ferrano {

// The top-left corner of the frame of a window of size window beside
// owner, within available (the screen's room without panels). A window
// larger than available keeps its top-left corner within it.
QPoint PlaceBeside(const QRect& owner, const QSize& window, const QRect& available);

// The frame a window opens in when frame holds a size remembered from an
// earlier run, at the place the window would open: at least minimum (the
// smallest frame the window is usable in; a remembered size of nothing
// gives it), no larger than available unless minimum is, and moved onto
// available where it lies off it, its top-left corner showing first.
QRect BoundedFrame(const QRect& frame, const QSize& minimum, const QRect& available);

} // namespace ferrano
