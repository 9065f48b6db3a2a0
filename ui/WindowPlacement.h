#pragma once

class QWidget;

namespace ferrano {

// Moves window, not yet shown, beside owner on owner's screen, so that it
// does not cover it (see map/WindowPlacement.h).
void MoveBeside(QWidget& window, const QWidget& owner);

} // namespace ferrano
