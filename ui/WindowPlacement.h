#pragma once

class QWidget;

namespace ferrano {

class UserSettings;

// Moves window, not yet shown, beside owner on owner's screen, so that it
// does not cover it (see map/WindowPlacement.h).
void MoveBeside(QWidget& window, const QWidget& owner);

// Gives window, not yet shown, the size it had when it was last closed (in
// this run or an earlier one, remembered in settings under its object
// name), within sane bounds: at least its usable minimum, on its screen's
// room (see BoundedFrame), as its first size is when none was remembered;
// and remembers its size each time it is closed.
void KeepWindowSize(QWidget& window, UserSettings& settings);

} // namespace ferrano
