#pragma once

// Enter presses the focused button, as Space does: users of the desktop the
// program follows expect both, and Qt's buttons outside dialogs take only
// Space.

class QWidget;

namespace ferrano {

// Lets Enter (and the keypad's Enter) press every push button of window's
// own tree that exists now.
void LetEnterPressButtons(QWidget* window);

} // namespace ferrano
